/*
 * Places one item inside indent margins, plus an optional marker in the leading space. Once the
 * width drops below the readable width plus the sideways indent, that indent shrinks, split
 * between leading and trailing in proportion. sideways() gives that split to both heightForWidth
 * and setGeometry, so the width measured is the width placed. The layout owns both items; the item
 * comes first in index order when present.
 */
#include "Platform/Markdown/MarkdownIndentLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace Platform {

MarkdownIndentLayout::MarkdownIndentLayout(QMargins indent, int readableWidth)
    : indent_(indent), readableWidth_(readableWidth) {
    setContentsMargins(0, 0, 0, 0);
}

MarkdownIndentLayout::~MarkdownIndentLayout() = default;

void MarkdownIndentLayout::setMarker(QLayoutItem* marker, int gap) {
    // addChildWidget makes the marker widget a child of the layout's widget.
    if (QWidget* widget = marker->widget()) addChildWidget(widget);
    marker_.reset(marker);
    gap_ = gap;
}

void MarkdownIndentLayout::addItem(QLayoutItem* item) {
    item_.reset(item);
}

QLayoutItem* MarkdownIndentLayout::itemAt(int index) const {
    // With an item, index 0 is the item and 1 the marker; without one, the marker is at 0.
    if (index == 0) return item_ ? item_.get() : marker_.get();
    return index == 1 && item_ ? marker_.get() : nullptr;
}

QLayoutItem* MarkdownIndentLayout::takeAt(int index) {
    QLayoutItem* taken = itemAt(index);
    if (taken == item_.get()) return item_.release();
    return taken ? marker_.release() : nullptr;
}

std::pair<int, int> MarkdownIndentLayout::sideways(int width) const {
    const int wanted = indent_.left() + indent_.right();
    // What is left beyond the readable width goes to the indent, leading and trailing alike.
    const int room = std::clamp(width - readableWidth_, 0, wanted);
    if (room == wanted || wanted == 0) return {indent_.left(), indent_.right()};
    const int leading = indent_.left() * room / wanted;
    return {leading, room - leading};
}

int MarkdownIndentLayout::innerHeight(int itemHeight) const {
    return std::max(itemHeight, marker_ ? marker_->sizeHint().height() : 0);
}

QSize MarkdownIndentLayout::sizeHint() const {
    const QSize item = item_ ? item_->sizeHint() : QSize(0, 0);
    return {item.width() + indent_.left() + indent_.right(),
            innerHeight(item.height()) + indent_.top() + indent_.bottom()};
}

QSize MarkdownIndentLayout::minimumSize() const {
    // The indent gives way before the item does.
    const QSize item = item_ ? item_->minimumSize() : QSize(0, 0);
    // Minimum width leaves out the indent, which can shrink to nothing.
    return {item.width(), innerHeight(item.height()) + indent_.top() + indent_.bottom()};
}

bool MarkdownIndentLayout::hasHeightForWidth() const {
    return item_ && item_->hasHeightForWidth();
}

int MarkdownIndentLayout::heightForWidth(int width) const {
    const auto [leading, trailing] = sideways(width);
    // Requires item_: called only when hasHeightForWidth() holds, which needs it.
    return innerHeight(item_->heightForWidth(width - leading - trailing)) + indent_.top() +
           indent_.bottom();
}

void MarkdownIndentLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const auto [leading, trailing] = sideways(rect.width());
    const QRect inner = rect.adjusted(leading, indent_.top(), -trailing, -indent_.bottom());
    // Laid out left to right, then mirrored for text that starts on the right.
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    if (item_) item_->setGeometry(QStyle::visualRect(direction, rect, inner));
    if (!marker_) return;
    const int markerWidth = marker_->sizeHint().width();
    const QRect place(inner.left() - gap_ - markerWidth, inner.top(), markerWidth, inner.height());
    // Example: leading 10, gap 4, marker 12 starts 6 left of rect, so the marker gets an empty
    // rect and is hidden.
    marker_->setGeometry(place.left() >= rect.left() ? QStyle::visualRect(direction, rect, place)
                                                     : QRect());
}

}  // namespace Platform
