#pragma once

#include <QTextBrowser>

namespace Platform {

// Shows release notes from a feed or the network. It resolves no resource at all: no picture,
// style sheet or other file from disk, no remote image. Notes that are too long or nest too
// deeply or hold too large tables to lay out quickly are shown as plain text, cut at the longest
// length with a "…".
class ReleaseNotesView : public QTextBrowser {
    Q_OBJECT
public:
    // Longer notes are cut to this many characters and shown as plain text.
    static constexpr qsizetype longestNotes = 16 * 1024;
    // Rich-text notes past any of these are shown as plain text: elements nested deeper,
    // tables nested in tables deeper, or more table cells (table layout takes time per cell,
    // and again for each table it sits in).
    static constexpr int deepestNesting = 8;
    static constexpr int deepestTables = 2;
    static constexpr qsizetype mostTableCells = 2000;

    explicit ReleaseNotesView(QWidget* parent = nullptr);

    void showNotes(const QString& notes);
};

}  // namespace Platform
