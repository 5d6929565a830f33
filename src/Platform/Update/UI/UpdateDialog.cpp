/*
 * Builds the updater's window from a heading, a detail line, a release-notes view and two buttons,
 * then refills it for each outcome of a check. showUpdate, showUpToDate and showError first drop
 * any notes transfer still running; showError takes showUpToDate's layout and only replaces the
 * two texts. When an item has no description of its own but a web address for its notes, loadNotes
 * fetches them, and cancelNotes is the one place that detaches and releases that transfer.
 */
#include "Platform/Update/UI/UpdateDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Platform/Update/FeedText.h"
#include "Platform/Update/UI/ReleaseNotesView.h"
#include "Platform/Update/UpdaterLog.h"
#include "Platform/Update/WebAddress.h"
#include "Platform/Update/WebTransfer.h"
#include "Platform/Widgets/ButtonStyle.h"
#include "Platform/Widgets/FocusRing.h"

namespace Platform {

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

    FocusRing::install(this);

    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Emits the page stored by the latest showUpdate, then closes the dialog as accepted; Close
    // rejects it instead.
    connect(downloadButton_, &QPushButton::clicked, this, [this] {
        emit downloadRequested(page_);
        accept();
    });
}

// Detaches the notes transfer before the child objects are destroyed, so its finished signal can
// no longer reach the lambda that uses this dialog.
UpdateDialog::~UpdateDialog() {
    cancelNotes();
}

void UpdateDialog::showUpdate(const AppcastItem& item) {
    // Dropping the previous transfer first keeps an earlier item's notes from arriving over this
    // one.
    cancelNotes();
    heading_->setText(tr("%1 %2 is available").arg(appName_, shortened(item.displayVersion())));
    detail_->setText(tr("You have version %1.").arg(currentVersion_));
    // The page comes from the feed: only web pages are opened, never files or other schemes.
    page_ = item.downloadPage();
    const bool openable = checkWebAddress(page_).has_value();
    // Without an openable page the download button is hidden and Close, labelled Later, becomes
    // the prominent button.
    downloadButton_->setVisible(openable);
    setButtonStyle(downloadButton_,
                   openable ? ButtonStyle::borderedProminent : ButtonStyle::bordered);
    setButtonStyle(closeButton_, openable ? ButtonStyle::bordered : ButtonStyle::borderedProminent);
    closeButton_->setText(tr("Later"));
    notes_->setVisible(true);
    // The item's own description wins; a notes address is fetched only if it passes the
    // web-address check; otherwise a fixed text stands in.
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
    setButtonStyle(closeButton_, ButtonStyle::borderedProminent);
}

void UpdateDialog::showError(const QString& message) {
    showUpToDate();
    heading_->setText(tr("Update check failed"));
    detail_->setText(message);
}

void UpdateDialog::loadNotes(const QUrl& url) {
    notes_->setPlainText(tr("Loading release notes…"));
    // The transfer is a child of the dialog and shares its network manager; it is capped at
    // largestNotes bytes and ends after notesDeadline_, 60 seconds unless a test sets less.
    notesTransfer_ =
        new WebTransfer(network_, QNetworkRequest(url), largestNotes, notesDeadline_, this);
    connect(notesTransfer_, &WebTransfer::finished, this,
            [this, url](const WebTransferResult& result) {
                // Releases the finished transfer and clears notesTransfer_ before the outcome is
                // shown.
                cancelNotes();
                if (!result.failure.isEmpty()) {
                    updaterLog().error("Release notes could not be loaded from %s: %s",
                                       shortened(url.toDisplayString(QUrl::RemoveUserInfo)),
                                       result.failure);
                    notes_->setPlainText(tr("The release notes could not be loaded."));
                    return;
                }
                // The body is read as UTF-8 and passed on whole; the view applies its own length
                // and nesting limits.
                notes_->showNotes(QString::fromUtf8(result.body));
            });
    notesTransfer_->start();
}

void UpdateDialog::cancelNotes() {
    // The member is cleared first, only this dialog's connections are cut, and deletion waits for
    // the event loop, since this may run inside the transfer's own finished signal; with nothing
    // running it does nothing.
    if (WebTransfer* transfer = notesTransfer_) {
        notesTransfer_ = nullptr;
        transfer->disconnect(this);
        transfer->deleteLater();
    }
}

}  // namespace Platform
