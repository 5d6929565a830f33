#pragma once

#include <QDialog>
#include <QPointer>

#include "App/DefaultsProperty.h"
#include "Platform/Bundle/Bundle.h"

class AppState;
class QPushButton;
class QScrollArea;
class RefLink;

namespace Platform {
class MarkdownView;
}

// The packaged release notes "WhatsNew-Beta.md", or "File missing" when the bundle has none
// or it cannot be read.
QString loadReleaseNotes(const Platform::Bundle& bundle = Platform::Bundle::main());

// The What's New sheet: the release notes over the main window, a link to the detailed notes
// and "Mark as read", which stores the notes' tag and closes the sheet.
class WhatsNewSheetView : public QDialog {
    Q_OBJECT
public:
    explicit WhatsNewSheetView(AppState& appState, QWidget* parent = nullptr,
                               const QString& releaseNotes = loadReleaseNotes());

    // Stores the current notes' tag and closes the sheet.
    void markAsRead();

    Platform::MarkdownView* notesView() const { return notes_; }
    QWidget* notesBox() const { return box_; }
    QScrollArea* notesScroll() const { return scroll_; }
    QPushButton* markAsReadButton() const { return markAsRead_; }
    RefLink* releaseNotesLink() const { return link_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& appState_;
    Wexo::DefaultsProperty<QString> seenWhatsNewWithChecksum_;
    Platform::MarkdownView* notes_;
    QWidget* box_;
    QScrollArea* scroll_;
    QPushButton* markAsRead_;
    RefLink* link_;
};

// Presents the What's New sheet over a window while the state asks for it, closes it when the
// state stops asking, and clears the request when the sheet goes away by any means.
class WhatsNewSheetPresenter : public QObject {
    Q_OBJECT
public:
    WhatsNewSheetPresenter(AppState& appState, QWidget* window);

    // The sheet on screen, or nullptr.
    WhatsNewSheetView* sheet() const { return sheet_; }

private:
    void follow();

    AppState& appState_;
    QWidget* window_;
    QPointer<WhatsNewSheetView> sheet_;
};
