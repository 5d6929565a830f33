#pragma once

#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Markdown/MarkdownLink.h"
#include "Platform/Markdown/MarkdownTextContent.h"
#include "Platform/Markdown/MarkdownTheme.h"

namespace Platform {

// The document in which Markdown text blocks without one of their own lay out their text; the
// blocks of one view share it.
struct MarkdownSharedDocument {
    QTextDocument document;
    quint64 serial = 0;  // of the text it holds
};

// One block of Markdown text (a heading, a paragraph, a table cell, a code block): a rich-text
// document painted as it is, wrapped to the widget's width (or not at all), whose links report
// their activation. A block with links takes the keyboard focus: Tab moves from link to link and
// on to the next widget after the last, Enter or Space follows the link in focus. Documents are
// large next to their text, and long Markdown has thousands of blocks: the block keeps only its
// text and formats, measures them with text layouts (or, where only a document can, in one shared
// by all blocks), and makes a document of its own when it is painted, asked for it, or wrapped.
class MarkdownTextBlock : public QWidget {
    Q_OBJECT
public:
    // `kind` names the block for styling and inspection ("heading1", "paragraph", "codeBlock",
    // ...).
    MarkdownTextBlock(QString kind, std::shared_ptr<MarkdownSharedDocument> shared,
                      QWidget* parent = nullptr);

    // Property of an image's format holding its natural size; images shrink to fit the width.
    static constexpr int naturalImageSize = QTextFormat::UserProperty + 1;

    const QString& kind() const { return kind_; }
    QTextDocument* document() { return &ownDocument(); }
    const QTextDocument* document() const { return &ownDocument(); }
    const QString& plainText() const { return plainText_; }

    void setWrapping(bool wraps);
    // Whether the block's minimum width is its widest word (table cells) instead of nothing.
    void setKeepsWordsWhole(bool keeps);
    void setBackground(std::optional<ThemeColor> background);
    // Call after changing the document: the block keeps what it holds and lets it go.
    void contentChanged();
    // Takes the text and formats of a document written elsewhere, as a builder that writes
    // every block in one document does.
    void setContent(QTextDocument& document);

    bool hasHeightForWidth() const override { return wraps_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The link target under a point of the widget, empty when none.
    QString anchorAt(const QPoint& point) const;

    const std::vector<MarkdownLink>& links() const { return links_; }
    // The link that has the keyboard focus, -1 when none.
    int focusedLink() const { return hasFocus() ? focusedLink_ : -1; }
    // Gives a link the keyboard focus.
    void focusLink(int index);
    // Follows a link, as a click on it does.
    void activateLink(int index);
    // The rectangles that a link's text covers in the widget, one for each line it spans.
    std::vector<QRect> linkLines(int index) const;

    // Where the focus is: the link in focus, so that a scroll view around shows it.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void linkActivated(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QTextDocument& ownDocument() const;
    // The block's text laid out at a width (-1: unwrapped): in its own document when it has
    // one, otherwise in the shared one.
    QTextDocument& laidOut(qreal width, bool fitsImages = true) const;
    void layOutFor(int contentWidth) const;
    void setUp(QTextDocument& document) const;
    // Takes a document's text; `holdsOwnBreaks`: it holds the breaks this block gave its long
    // words, which are not part of the text.
    void take(QTextDocument& document, bool holdsOwnBreaks);
    void keep(const QTextDocument& document, bool holdsOwnBreaks);
    std::vector<MarkdownLink> linksOf(const QTextDocument& document, bool rewritten) const;
    void layoutChanged();
    void announceName();
    void showFocusedLink(int index);
    void measureUnwrapped() const;
    static void fitImages(QTextDocument& document, qreal width);
    int horizontalMargins() const;
    int verticalMargins() const;

    QString kind_;
    MarkdownTextContent content_;
    QString plainText_;
    quint64 contentSerial_ = 0;
    std::shared_ptr<MarkdownSharedDocument> shared_;
    mutable std::unique_ptr<QTextDocument> document_;
    bool wraps_ = true;
    bool keepsWordsWhole_ = false;
    bool brokeLongWords_ = false;
    std::optional<ThemeColor> background_;
    QString pressedAnchor_;
    std::vector<MarkdownLink> links_;
    int focusedLink_ = 0;
    static constexpr size_t maxRememberedHeights = 8;
    static constexpr int keptShapingLength = 4096;  // characters of a paragraph
    // Unwrapped width and height, margins included.
    mutable int idealWidth_ = -1;
    mutable int unwrappedHeight_ = 0;
    mutable int narrowestWidth_ = -1;
    mutable std::vector<std::pair<int, int>> heights_;  // width, height
};

}  // namespace Platform
