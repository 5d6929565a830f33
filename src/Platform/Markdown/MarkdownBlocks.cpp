/*
 * Widgets that make up a rendered Markdown document alongside its text blocks: containers for
 * quotes and list items that paint their own background, leading bar and list marker; a read-only
 * task check box; a sideways scroller for wide blocks; and a one-pixel divider. Containers and
 * task boxes install the Markdown accessibility factory when they are made. The scroller places
 * its single content widget by hand rather than through a layout: a resize, or a layout request
 * from the content, recomputes the content's size, creates the scroll bar the first time the
 * content overflows, and offsets the content by the bar's value.
 */
#include "Platform/Markdown/MarkdownBlocks.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLayoutItem>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "Platform/Markdown/MarkdownAccessibility.h"

namespace Platform {

MarkdownContainer::MarkdownContainer(const QString& kind, QWidget* parent) : QWidget(parent) {
    installMarkdownAccessibility();
    setObjectName(kind);
}

void MarkdownContainer::setMarker(const QString& text, const QFont& font,
                                  const QLayoutItem* place) {
    // The place belongs to the container's layout; it is only read here, at paint time, for its
    // geometry.
    marker_ = text;
    markerFont_ = font;
    markerPlace_ = place;
    update();
}

QSize MarkdownContainer::sizeHint() const {
    // A widget's own hint asks its layout for the height at the preferred width, which lays
    // the text out at a width it may never be shown at: building a part would lay out every
    // list item twice. The blocks' preferred heights serve as well.
    if (!layout()) return QWidget::sizeHint();
    const QMargins margins = contentsMargins();
    // The layout's hint does not cover the widget's own contents margins, so they are added on
    // top.
    return layout()->sizeHint().grownBy(margins);
}

void MarkdownContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_) painter.fillRect(rect(), *background_);
    if (bar_ && barWidth_ > 0) {
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        // The bar goes on the leading edge: the right edge for a right-to-left item.
        painter.fillRect(rightToLeft ? width() - barWidth_ : 0, 0, barWidth_, height(), *bar_);
    }
    // The place is empty where the item's indent has given way.
    if (markerPlace_ && !markerPlace_->geometry().isEmpty()) {
        painter.setFont(markerFont_);
        painter.setPen(palette().color(foregroundRole()));
        // The layout has already placed the space on the side the text starts from.
        const auto alignment = QStyle::visualAlignment(layoutDirection(), Qt::AlignRight);
        // visualAlignment turns AlignRight into AlignLeft for a right-to-left item, so the marker
        // always hugs the side its text starts from.
        painter.drawText(markerPlace_->geometry(), int(alignment | Qt::AlignTop), marker_);
    }
}

MarkdownTaskBox::MarkdownTaskBox(bool done, QSize size, QWidget* parent)
    : QWidget(parent), done_(done) {
    installMarkdownAccessibility();
    setObjectName("taskMarker");
    setAccessibleName(done ? "Done" : "Not done");
    // Never smaller than the style's check box, whatever size the caller asks for.
    size_ = size.expandedTo(indicatorSize());
}

QSize MarkdownTaskBox::indicatorSize() const {
    return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
            style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)};
}

void MarkdownTaskBox::paintEvent(QPaintEvent*) {
    const QSize indicator = indicatorSize();
    // A place squeezed narrower than the check box draws nothing rather than a clipped box.
    if (width() < indicator.width()) return;
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= done_ ? QStyle::State_On : QStyle::State_Off;
    // The box sits at the trailing side of its place, next to the text, and is centred vertically.
    option.rect = QStyle::alignedRect(layoutDirection(), Qt::AlignRight | Qt::AlignVCenter,
                                      indicator, rect());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
}

MarkdownHorizontalScroll::MarkdownHorizontalScroll(QWidget* content, Width width, QWidget* parent)
    : QWidget(parent), content_(content), width_(width) {
    setObjectName("horizontalScroll");
    // The content has no layout around it; placeContent gives it its geometry.
    content->setParent(this);
    // Its height follows its width (Fixed would hold it at the height of its preferred width).
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MarkdownHorizontalScroll::barHeight() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QSize MarkdownHorizontalScroll::contentSize(int width) const {
    const int wanted =
        width_ == Width::fill ? width : std::min(width, content_->sizeHint().width());
    const int contentWidth = std::max(wanted, content_->minimumSizeHint().width());
    const int height = content_->hasHeightForWidth() ? content_->heightForWidth(contentWidth)
                                                     : content_->sizeHint().height();
    return {contentWidth, height};
}

int MarkdownHorizontalScroll::shownHeight() const {
    // While the bar is absent or hidden, the whole height shows the block.
    return bar_ && !bar_->isHidden() ? height() - barHeight() : height();
}

int MarkdownHorizontalScroll::heightForWidth(int width) const {
    const QSize content = contentSize(width);
    // The bar's height is added only when the content is wider than the given width.
    return content.height() + (content.width() > width ? barHeight() : 0);
}

QSize MarkdownHorizontalScroll::sizeHint() const {
    // At the content's preferred width nothing overflows, so the hint has no room for a bar.
    const int width = content_->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize MarkdownHorizontalScroll::minimumSizeHint() const {
    // As narrow as the enclosing view likes: the content scrolls instead.
    return {0, heightForWidth(width())};
}

bool MarkdownHorizontalScroll::event(QEvent* event) {
    // The content's size changed: it is placed again and the enclosing layout is told that this
    // widget's hints changed.
    if (event->type() == QEvent::LayoutRequest) {
        placeContent();
        updateGeometry();
    }
    return QWidget::event(event);
}

void MarkdownHorizontalScroll::resizeEvent(QResizeEvent* event) {
    placeContent();
    QWidget::resizeEvent(event);
}

void MarkdownHorizontalScroll::placeContent() {
    const QSize content = contentSize(width());
    const bool overflows = content.width() > width();
    // The bar is made lazily, the first time anything overflows, and is kept from then on, hidden
    // while the content fits.
    if (overflows && !bar_) {
        bar_ = new QScrollBar(Qt::Horizontal, this);
        bar_->setObjectName("horizontalScrollBar");
        connect(bar_, &QScrollBar::valueChanged, content_,
                [content = content_](int value) { content->move(-value, 0); });
    }
    if (bar_) {
        // For 400 pixels of content in a 300-pixel view the range is 0..100; setRange also clamps
        // the current value into the new range.
        bar_->setRange(0, std::max(0, content.width() - width()));
        bar_->setPageStep(width());
        // Each step scrolls three average character widths, and never less than one pixel.
        bar_->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 3));
        bar_->setGeometry(0, height() - barHeight(), width(), barHeight());
        bar_->setVisible(overflows);
    }
    // Keeps the current scroll offset, so a resize does not jump the content back to its start.
    content_->setGeometry(bar_ ? -bar_->value() : 0, 0, content.width(), content.height());
}

void MarkdownHorizontalScroll::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Only a mostly sideways turn over a visible bar scrolls here; any other turn is ignored so
    // that it passes on to the enclosing view.
    if (bar_ && bar_->isVisible() && std::abs(delta.x()) > std::abs(delta.y()))
        QCoreApplication::sendEvent(bar_, event);
    else
        event->ignore();
}

MarkdownDivider::MarkdownDivider(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
    setObjectName("thematicBreak");
    // One pixel high, fixed, and as wide as the layout allows.
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MarkdownDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), color_);
}

}  // namespace Platform
