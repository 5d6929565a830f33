#include "Platform/Update/UI/UpdateDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "Platform/Update/FeedText.h"
#include "Platform/Update/UI/ReleaseNotesView.h"
#include "Platform/Update/UpdaterLog.h"
#include "Platform/Update/WebAddress.h"

namespace Platform {

namespace {
// A transfer that goes silent this long ends even before its deadline.
constexpr int notesTimeoutMs = 30'000;
}  // namespace

UpdateDialog::UpdateDialog(QString appName, QString currentVersion, QWidget* parent)
    : QDialog(parent),
      appName_(std::move(appName)),
      currentVersion_(std::move(currentVersion)),
      heading_(new QLabel(this)),
      detail_(new QLabel(this)),
      notes_(new ReleaseNotesView(this)),
      downloadButton_(new QPushButton(tr("Open Download Page"), this)),
      closeButton_(new QPushButton(tr("Close"), this)) {
    setWindowTitle(tr("Software Update"));
    heading_->setObjectName("heading");
    detail_->setObjectName("detail");
    notes_->setObjectName("releaseNotes");
    downloadButton_->setObjectName("download");
    closeButton_->setObjectName("close");

    QFont headingFont = heading_->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading_->setFont(headingFont);
    // Parts of these texts come from the feed: never laid out as markup.
    heading_->setTextFormat(Qt::PlainText);
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(true);
    notes_->setMinimumSize(420, 220);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    buttons->addWidget(downloadButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(detail_);
    layout->addWidget(notes_, 1);
    layout->addLayout(buttons);

    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(downloadButton_, &QPushButton::clicked, this, [this] {
        emit downloadRequested(page_);
        accept();
    });
}

UpdateDialog::~UpdateDialog() {
    cancelNotes();
}

void UpdateDialog::showUpdate(const AppcastItem& item) {
    cancelNotes();
    heading_->setText(tr("%1 %2 is available").arg(appName_, shortened(item.displayVersion())));
    detail_->setText(tr("You have version %1.").arg(currentVersion_));
    // The page comes from the feed: only web pages are opened, never files or other schemes.
    page_ = item.downloadPage();
    const bool openable = checkWebAddress(page_).has_value();
    downloadButton_->setVisible(openable);
    downloadButton_->setDefault(openable);
    closeButton_->setText(tr("Later"));
    notes_->setVisible(true);
    if (!item.itemDescription.isEmpty())
        notes_->showNotes(item.itemDescription);
    else if (checkWebAddress(item.releaseNotesUrl))
        loadNotes(item.releaseNotesUrl);
    else
        notes_->setPlainText(tr("No release notes."));
}

void UpdateDialog::showUpToDate() {
    cancelNotes();
    heading_->setText(tr("%1 is up to date").arg(appName_));
    detail_->setText(tr("Version %1 is the newest version available.").arg(currentVersion_));
    page_.clear();
    downloadButton_->setVisible(false);
    notes_->setVisible(false);
    closeButton_->setText(tr("Close"));
    closeButton_->setDefault(true);
}

void UpdateDialog::showError(const QString& message) {
    showUpToDate();
    heading_->setText(tr("Update check failed"));
    detail_->setText(message);
}

void UpdateDialog::loadNotes(const QUrl& url) {
    notes_->setPlainText(tr("Loading release notes…"));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(notesTimeoutMs);
    notesReply_ = network_.get(request);
    notesAddress_ = url;
    notesFailure_.clear();
    QNetworkReply* reply = notesReply_;
    const auto stop = [this, reply](const QString& why) {
        notesFailure_ = why;
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, this, [this, reply, stop](const QUrl& to) {
        if (const auto allowed = checkRedirect(notesAddress_, to); !allowed) {
            stop(QStringLiteral("they redirect to a refused address %1: %2")
                     .arg(shortened(to.toDisplayString(QUrl::RemoveUserInfo)), allowed.error()));
            return;
        }
        notesAddress_ = to;
        emit reply->redirectAllowed();
    });
    const QString tooLarge = QStringLiteral("they are larger than %1 bytes").arg(largestNotes);
    connect(reply, &QNetworkReply::downloadProgress, this,
            [stop, tooLarge](qint64 received, qint64) {
                if (received > largestNotes) stop(tooLarge);
            });
    QTimer::singleShot(notesDeadline_, reply, [this, stop] {
        stop(QStringLiteral("they did not arrive within %1 s")
                 .arg(std::chrono::duration<double>(notesDeadline_).count()));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, tooLarge] {
        reply->deleteLater();
        if (reply != notesReply_) return;
        notesReply_ = nullptr;
        // The whole text can arrive before progress is reported.
        if (notesFailure_.isEmpty() && reply->bytesAvailable() > largestNotes)
            notesFailure_ = tooLarge;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!notesFailure_.isEmpty() || reply->error() != QNetworkReply::NoError || status != 200) {
            const QString why = !notesFailure_.isEmpty() ? notesFailure_
                                : reply->error() != QNetworkReply::NoError
                                    ? reply->errorString()
                                    : QStringLiteral("status %1").arg(status);
            updaterLog().error("Release notes could not be loaded from %s: %s",
                               shortened(url.toDisplayString(QUrl::RemoveUserInfo)), why);
            notes_->setPlainText(tr("The release notes could not be loaded."));
            return;
        }
        notes_->showNotes(QString::fromUtf8(reply->readAll()));
    });
}

void UpdateDialog::cancelNotes() {
    if (QNetworkReply* reply = notesReply_) {
        notesReply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

}  // namespace Platform
