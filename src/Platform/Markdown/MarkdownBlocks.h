#pragma once

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Markdown/MarkdownTheme.h"

class QLayoutItem;
class QScrollBar;

namespace Platform {

// Installs a new layout on a widget under construction. Installed as usual on a widget that
// still has an event pending (every new widget has one), a layout makes Qt look through all
// of the thread's pending events for a layout request to merge with, which over thousands of
// blocks grows with the square of their number. Invalidated before it is installed, the layout
// asks for no layout pass of its own: the widget lays it out when it is shown.
template <typename Layout, typename... Arguments>
Layout* installLayout(QWidget* widget, Arguments&&... arguments) {
    auto* layout = new Layout(std::forward<Arguments>(arguments)...);
    layout->invalidate();
    widget->setLayout(layout);
    return layout;
}

// A container block (a blockquote, a list item) with an optional background, a bar along its
// leading edge and a list marker ("1.", "•") drawn in the leading space its layout leaves.
// Drawn rather than a label: long lists have thousands of items.
class MarkdownContainer : public QWidget {
    Q_OBJECT
public:
    MarkdownContainer(const QString& kind, QWidget* parent = nullptr);
    void setBackground(std::optional<QColor> background) { background_ = background; }
    void setLeadingBar(std::optional<QColor> color, int width) {
        bar_ = color;
        barWidth_ = width;
    }
    // The marker's text sits at the top trailing edge of the space `place` holds in the layout.
    void setMarker(const QString& text, const QFont& font, const QLayoutItem* place);
    const QString& marker() const { return marker_; }
    // Whether this list item is its list's first: the items of a list stand side by side with
    // the blocks around it, and assistive technology groups them from here on.
    void setStartsList(bool starts) { startsList_ = starts; }
    bool startsList() const { return startsList_; }

    // Its blocks' preferred sizes, stacked as its layout stacks them.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> background_;
    std::optional<QColor> bar_;
    int barWidth_ = 0;
    QString marker_;
    QFont markerFont_;
    const QLayoutItem* markerPlace_ = nullptr;
    bool startsList_ = false;
};

// A task list item's check box: it shows whether the task is done, as the document says, and
// nothing changes it (no click, key or action of assistive technology). Drawn by the style at
// the trailing side of its place, next to the item's text, while the place holds it.
class MarkdownTaskBox : public QWidget {
    Q_OBJECT
public:
    // `size`: the place it prefers, grown to hold the style's check box.
    MarkdownTaskBox(bool done, QSize size, QWidget* parent = nullptr);
    bool isDone() const { return done_; }
    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize indicatorSize() const;

    bool done_;
    QSize size_;
};

// Shows one wide block (a code block, a table) in full height and scrolls it sideways, so that
// the block never widens the view; vertical wheel turns pass on to the enclosing view. The
// block is laid out at this widget's width, but never narrower than its minimum; a block that
// does not fill the width keeps its natural width where there is room. A plain widget rather
// than a scroll area: documents hold hundreds of these, and the scroll bar is made only for a
// block that overflows, below the block.
class MarkdownHorizontalScroll : public QWidget {
    Q_OBJECT
public:
    enum class Width { fill, natural };
    MarkdownHorizontalScroll(QWidget* content, Width width, QWidget* parent = nullptr);

    // The height the block shows in, above the scroll bar.
    int shownHeight() const;
    // The scroll bar, or nullptr while the block has never been wider than this widget.
    QScrollBar* horizontalScrollBar() const { return bar_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The block asked for a new layout (a long table's columns widened): placed again.
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeContent();
    QSize contentSize(int width) const;
    int barHeight() const;

    QWidget* content_;
    Width width_;
    QScrollBar* bar_ = nullptr;
};

// A thematic break: a thin horizontal line.
class MarkdownDivider : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownDivider(QColor color, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

}  // namespace Platform
