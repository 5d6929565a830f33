#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

struct cmark_node;

namespace Platform {

// Blocks made for a run of sibling nodes, top to bottom, and the space between them; the
// margins above the first and below the last are left to the neighbours.
struct MarkdownBlockRun {
    std::vector<QWidget*> widgets;
    std::vector<int> spacings;  // between consecutive widgets
    int marginTop = 0;
    int marginBottom = 0;
};

// Lays a run's blocks out in a widget that has no layout yet, top to bottom with the run's
// spacings between them.
void stackBlocks(QWidget* widget, const MarkdownBlockRun& run);

// What the height of text not yet laid out is estimated from.
struct MarkdownTextMetrics {
    qreal characterWidth = 1;  // on average
    int lineHeight = 1;
    int blockGap = 0;  // between two blocks
};

// The top-level blocks of a long document, in parts that are built when they first come near
// what shows of the view (a screen above to a screen below), so that showing it costs what
// shows. Until then a part is as tall as its text is estimated to be, and assistive technology
// reads that text as the part's name. The column places its parts itself and keeps each one's
// height, so that building a part lays out that part and moves the ones below, without
// measuring again the parts built before.
class MarkdownLazyColumn : public QWidget {
    Q_OBJECT
public:
    // A run of top-level nodes, from `first` up to `end` (nullptr: the last sibling), or of
    // the items of a long top-level list or the rows of a long top-level table.
    struct Part {
        cmark_node* first = nullptr;
        cmark_node* end = nullptr;
        QString text;  // a line for each paragraph, heading, list item and table row
        bool holdsLinks = false;
        cmark_node* container = nullptr;  // the list or table whose items or rows these are
        int firstItem = 0;                // the first item's or row's index in it
    };
    using Build = std::function<MarkdownBlockRun(const Part& part)>;

    MarkdownLazyColumn(std::vector<Part> parts, MarkdownTextMetrics metrics, Build build,
                       QWidget* parent = nullptr);
    ~MarkdownLazyColumn() override;

    // Builds, soon, the parts near what shows; more parts may come near once they are laid out.
    void buildNearViewSoon();
    // Builds the parts near what shows now.
    void buildNearView();
    int builtParts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class Placeholder;
    struct Entry;
    void build(size_t index);
    // Builds the part at once, as a keyboard user reaches it.
    void build(Placeholder* placeholder);
    // Polishes the parts just built and lays the column out again around them.
    void takeBuiltParts();
    void setGap(size_t index);
    // A part's content asked for a new layout: it is measured again at the next one.
    void partChanged(size_t index);
    // Measures the parts that changed, at the width the others were measured at (all of them at
    // another width), and stacks them from the first that changed.
    void measure(int width) const;
    // Measures and places the parts that changed, and tells the enclosing layout when the
    // column's height changed.
    void layOut();
    int partHeight(size_t index, int width) const;

    std::vector<Entry> entries_;
    MarkdownTextMetrics metrics_;
    Build build_;
    bool buildPending_ = false;
    // Heights and places at this width; parts from `firstChanged_` on are to be measured or
    // moved.
    mutable int measuredWidth_ = -1;
    mutable size_t firstChanged_ = 0;
    mutable int height_ = 0;
    int announcedHeight_ = -1;  // to the enclosing layout
    // The other width heights were last asked for at.
    mutable int otherWidth_ = -1;
};

}  // namespace Platform
