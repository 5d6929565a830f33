#include "Platform/Markdown/MarkdownIndentLayout.h"

#include <QWidget>
#include <algorithm>

namespace Platform {

MarkdownIndentLayout::MarkdownIndentLayout(QMargins indent, int readableWidth)
    : indent_(indent), readableWidth_(readableWidth) {
    setContentsMargins(0, 0, 0, 0);
}

MarkdownIndentLayout::~MarkdownIndentLayout() = default;

void MarkdownIndentLayout::addItem(QLayoutItem* item) {
    item_.reset(item);
}

QLayoutItem* MarkdownIndentLayout::itemAt(int index) const {
    return index == 0 ? item_.get() : nullptr;
}

QLayoutItem* MarkdownIndentLayout::takeAt(int index) {
    return index == 0 ? item_.release() : nullptr;
}

std::pair<int, int> MarkdownIndentLayout::sideways(int width) const {
    const int wanted = indent_.left() + indent_.right();
    // What is left beyond the readable width goes to the indent, leading and trailing alike.
    const int room = std::clamp(width - readableWidth_, 0, wanted);
    if (room == wanted || wanted == 0) return {indent_.left(), indent_.right()};
    const int leading = indent_.left() * room / wanted;
    return {leading, room - leading};
}

QSize MarkdownIndentLayout::sizeHint() const {
    const QSize item = item_ ? item_->sizeHint() : QSize();
    return item + QSize(indent_.left() + indent_.right(), indent_.top() + indent_.bottom());
}

QSize MarkdownIndentLayout::minimumSize() const {
    // The indent gives way before the item does.
    const QSize item = item_ ? item_->minimumSize() : QSize();
    return {item.width(), item.height() + indent_.top() + indent_.bottom()};
}

bool MarkdownIndentLayout::hasHeightForWidth() const {
    return item_ && item_->hasHeightForWidth();
}

int MarkdownIndentLayout::heightForWidth(int width) const {
    const auto [leading, trailing] = sideways(width);
    return item_->heightForWidth(width - leading - trailing) + indent_.top() + indent_.bottom();
}

void MarkdownIndentLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (!item_) return;
    auto [leading, trailing] = sideways(rect.width());
    if (parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft)
        std::swap(leading, trailing);
    item_->setGeometry(rect.adjusted(leading, indent_.top(), -trailing, -indent_.bottom()));
}

}  // namespace Platform
