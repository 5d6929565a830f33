/*
 * Loads the packaged release notes and shows them in a window-modal dialog, keeping that dialog in
 * step with AppState's selected sheet. WhatsNewSheetPresenter listens to selectedSheetChanged,
 * opening one WhatsNewSheetView when the What's New sheet is selected and closing it when it is
 * not. In the other direction, the dialog's finished signal and markAsRead set the selection back
 * to none. State and screen therefore end up agreeing whichever side changes first.
 */
#include "Views/WhatsNewSheetView.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "App/AppState.h"
#include "App/BuildSettings.h"
#include "App/DefaultsKeys.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Widgets/FocusRing.h"
#include "Views/AppMarkdownTheme.h"
#include "Views/RefLink.h"
#include "Views/ViewStyle.h"

QString loadReleaseNotes(const Platform::Bundle& bundle) {
    const auto path = bundle.pathForResource("WhatsNew-Beta", "md");
    // A missing resource and an unreadable file give the same text, which is then shown as the
    // notes themselves.
    if (!path) return QStringLiteral("File missing");
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("File missing");
    return QString::fromUtf8(file.readAll());
}

namespace {

// The tinted, rounded box behind the notes: black at 5 % in a light palette, white at 6 % in
// a dark one.
class NotesBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Both the colour and its opacity follow isDark, so the box changes with the palette on
        // each repaint.
        QColor tint = ViewStyle::isDark(this) ? QColor(255, 255, 255) : QColor(0, 0, 0);
        tint.setAlphaF(ViewStyle::isDark(this) ? 0.06f : 0.05f);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(box, tint);
    }
};

}  // namespace

WhatsNewSheetView::WhatsNewSheetView(AppState& appState, QWidget* parent,
                                     const QString& releaseNotes)
    : QDialog(parent),
      appState_(appState),
      seenWhatsNewWithChecksum_(Wexo::Keys::seenWhatsNewWithChecksum) {
    setObjectName("whatsNewSheet");
    setWindowTitle(tr("What's New"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(430, 430);

    auto* title = new QLabel(tr("What's New"));
    title->setFont(ViewStyle::titleFont(font()));
    title->setAlignment(Qt::AlignCenter);

    notes_ = appMarkdownView(releaseNotes);
    box_ = new NotesBox;
    box_->setObjectName("notesBox");
    auto* boxLayout = new QVBoxLayout(box_);
    boxLayout->setContentsMargins(ViewStyle::defaultPadding, ViewStyle::defaultPadding,
                                  ViewStyle::defaultPadding, ViewStyle::defaultPadding);
    boxLayout->addWidget(notes_);
    boxLayout->addStretch();

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(box_);
    // With the viewport left unfilled, the dialog's own background shows around the tinted box.
    scroll_->viewport()->setAutoFillBackground(false);
    // Short notes still fill the area: the box is at least as tall as what the scroll view shows.
    scroll_->viewport()->installEventFilter(this);

    link_ = new RefLink(tr("Detailed release notes"), BuildSettings::versionHistoryPage);
    markAsRead_ = new QPushButton(tr("Mark as read"));
    ViewStyle::makeProminent(markAsRead_);
    connect(markAsRead_, &QPushButton::clicked, this, &WhatsNewSheetView::markAsRead);
    auto* bottom = new QHBoxLayout;
    // Stretch factor 1 gives the link the spare width, so the button stays at its own size at the
    // right edge.
    bottom->addWidget(link_, 1);
    bottom->addStretch();
    bottom->addWidget(markAsRead_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ViewStyle::defaultPadding, ViewStyle::defaultPadding,
                               ViewStyle::defaultPadding, ViewStyle::defaultPadding);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(scroll_, 1);
    layout->addLayout(bottom);
    Platform::FocusRing::install(this);
}

bool WhatsNewSheetView::eventFilter(QObject* watched, QEvent* event) {
    // On each viewport resize the box is made at least as tall as the viewport. With a 300 px
    // viewport, notes needing 120 px still get a 300 px box; notes needing 800 px keep 800 px and
    // scroll. The event is always passed on afterwards.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        box_->setMinimumHeight(scroll_->viewport()->height());
    return QDialog::eventFilter(watched, event);
}

void WhatsNewSheetView::markAsRead() {
    // Stores currentWhatsNewTag under the seen-notes defaults key before clearing the selection
    // and closing the dialog.
    seenWhatsNewWithChecksum_.set(currentWhatsNewTag);
    appState_.setSelectedSheet(RootViewSheet::none);
    accept();
}

WhatsNewSheetPresenter::WhatsNewSheetPresenter(AppState& appState, QWidget* window)
    : QObject(window), appState_(appState), window_(window) {
    connect(&appState_, &AppState::selectedSheetChanged, this, [this] { follow(); });
    // Called once at construction as well, so a sheet that is already selected when the presenter
    // is made appears at once.
    follow();
}

void WhatsNewSheetPresenter::follow() {
    const bool wanted = appState_.selectedSheet() == RootViewSheet::whatsNew;
    // Only one sheet exists at a time: further change signals while it is selected and shown do
    // nothing.
    if (wanted && !sheet_) {
        sheet_ = new WhatsNewSheetView(appState_, window_);
        // Deleted when closed; the QPointer in sheet_ then becomes null on its own.
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
        // Closed by its button, the Escape key or the window manager: no sheet is wanted now.
        connect(sheet_, &QDialog::finished, this, [this, sheet = sheet_.data()] {
            // A finished signal from a sheet already let go must not clear a selection that a
            // newer request has set. That sheet may have been dropped by the else branch below or
            // replaced by a newer one.
            if (sheet != sheet_) return;
            sheet_ = nullptr;
            appState_.setSelectedSheet(RootViewSheet::none);
        });
        // open() shows the sheet window-modally and returns at once, without a nested event loop.
        sheet_->open();
    } else if (!wanted && sheet_) {
        // Let go of it at once: it is deleted later, and a sheet asked for before then is a new
        // one.
        WhatsNewSheetView* closing = sheet_;
        // sheet_ is cleared before close, so the finished handler, if it runs, finds a different
        // pointer and leaves the selection alone.
        sheet_ = nullptr;
        closing->close();
    }
}
