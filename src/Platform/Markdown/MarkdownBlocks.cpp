#include "Platform/Markdown/MarkdownBlocks.h"

#include <QCoreApplication>
#include <QGridLayout>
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
    marker_ = text;
    markerFont_ = font;
    markerPlace_ = place;
    update();
}

void MarkdownContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_) painter.fillRect(rect(), *background_);
    if (bar_ && barWidth_ > 0) {
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        painter.fillRect(rightToLeft ? width() - barWidth_ : 0, 0, barWidth_, height(), *bar_);
    }
    // The place is empty where the item's indent has given way.
    if (markerPlace_ && !markerPlace_->geometry().isEmpty()) {
        painter.setFont(markerFont_);
        painter.setPen(palette().color(foregroundRole()));
        // The layout has already placed the space on the side the text starts from.
        const auto alignment = QStyle::visualAlignment(layoutDirection(), Qt::AlignRight);
        painter.drawText(markerPlace_->geometry(), int(alignment | Qt::AlignTop), marker_);
    }
}

MarkdownTaskBox::MarkdownTaskBox(bool done, QSize size, QWidget* parent)
    : QWidget(parent), done_(done) {
    installMarkdownAccessibility();
    setObjectName("taskMarker");
    setAccessibleName(done ? "Done" : "Not done");
    size_ = size.expandedTo(indicatorSize());
}

QSize MarkdownTaskBox::indicatorSize() const {
    return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
            style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)};
}

void MarkdownTaskBox::paintEvent(QPaintEvent*) {
    const QSize indicator = indicatorSize();
    if (width() < indicator.width()) return;
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= done_ ? QStyle::State_On : QStyle::State_Off;
    option.rect = QStyle::alignedRect(layoutDirection(), Qt::AlignRight | Qt::AlignVCenter,
                                      indicator, rect());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
}

MarkdownHorizontalScroll::MarkdownHorizontalScroll(QWidget* content, Width width, QWidget* parent)
    : QWidget(parent), content_(content), width_(width) {
    setObjectName("horizontalScroll");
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
    return bar_ && !bar_->isHidden() ? height() - barHeight() : height();
}

int MarkdownHorizontalScroll::heightForWidth(int width) const {
    const QSize content = contentSize(width);
    return content.height() + (content.width() > width ? barHeight() : 0);
}

QSize MarkdownHorizontalScroll::sizeHint() const {
    const int width = content_->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize MarkdownHorizontalScroll::minimumSizeHint() const {
    // As narrow as the enclosing view likes: the content scrolls instead.
    return {0, heightForWidth(width())};
}

void MarkdownHorizontalScroll::resizeEvent(QResizeEvent* event) {
    const QSize content = contentSize(width());
    const bool overflows = content.width() > width();
    if (overflows && !bar_) {
        bar_ = new QScrollBar(Qt::Horizontal, this);
        bar_->setObjectName("horizontalScrollBar");
        connect(bar_, &QScrollBar::valueChanged, content_,
                [content = content_](int value) { content->move(-value, 0); });
    }
    if (bar_) {
        bar_->setRange(0, std::max(0, content.width() - width()));
        bar_->setPageStep(width());
        bar_->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 3));
        bar_->setGeometry(0, height() - barHeight(), width(), barHeight());
        bar_->setVisible(overflows);
    }
    content_->setGeometry(bar_ ? -bar_->value() : 0, 0, content.width(), content.height());
    QWidget::resizeEvent(event);
}

void MarkdownHorizontalScroll::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (bar_ && bar_->isVisible() && std::abs(delta.x()) > std::abs(delta.y()))
        QCoreApplication::sendEvent(bar_, event);
    else
        event->ignore();
}

MarkdownTable::MarkdownTable(QColor border,
                             std::function<std::optional<QColor>(int row)> rowBackground,
                             QWidget* parent)
    : QWidget(parent),
      grid_(installLayout<QGridLayout>(this)),
      border_(border),
      rowBackground_(std::move(rowBackground)) {
    installMarkdownAccessibility();
    setObjectName("table");
    // One pixel around and between cells, where the lines are drawn.
    grid_->setContentsMargins(1, 1, 1, 1);
    grid_->setSpacing(1);
}

void MarkdownTable::addCell(int row, int column, QWidget* cell) {
    if (size_t(row) >= rows_.size()) rows_.resize(size_t(row) + 1);
    std::vector<QWidget*>& cells = rows_[size_t(row)];
    if (size_t(column) >= cells.size()) cells.resize(size_t(column) + 1, nullptr);
    cells[size_t(column)] = cell;
    columns_ = std::max(columns_, column + 1);
    places_.insert(cell, {row, column, int(inReadingOrder_.size())});
    inReadingOrder_.push_back(cell);
    grid_->addWidget(cell, row, column);
}

void MarkdownTable::setColumnStretch(int column, int stretch) {
    grid_->setColumnStretch(column, stretch);
}

QWidget* MarkdownTable::cell(int row, int column) const {
    if (row < 0 || size_t(row) >= rows_.size()) return nullptr;
    const std::vector<QWidget*>& cells = rows_[size_t(row)];
    return column >= 0 && size_t(column) < cells.size() ? cells[size_t(column)] : nullptr;
}

std::optional<MarkdownTable::Place> MarkdownTable::place(const QWidget* cell) const {
    const auto found = places_.constFind(cell);
    if (found == places_.cend()) return std::nullopt;
    return *found;
}

QWidget* MarkdownTable::cellAt(int index) const {
    return index >= 0 && index < cellCount() ? inReadingOrder_[size_t(index)] : nullptr;
}

// From the cells' geometry: the grid's own cell rectangles are only kept for the last layout
// pass, which may have been a height query.
QRect MarkdownTable::rowBand(int row) const {
    QRect united;
    for (const QWidget* each : rows_[size_t(row)])
        if (each) united |= each->geometry();
    return united;
}

std::optional<int> MarkdownTable::columnLeft(int column) const {
    // Every cell of a column starts at the same edge: the first one found will do.
    for (size_t row = 0; row < rows_.size(); ++row)
        if (const QWidget* each = cell(int(row), column)) return each->geometry().left();
    return std::nullopt;
}

void MarkdownTable::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    // Rows stand top to bottom: the first one in view is found by halving.
    const auto firstShown =
        std::partition_point(rows_.begin(), rows_.end(), [&](const std::vector<QWidget*>& cells) {
            return rowBand(int(&cells - rows_.data())).bottom() + 1 < exposed.top();
        });
    int lastShown = int(firstShown - rows_.begin());
    for (int row = lastShown; row < int(rows_.size()); ++row) {
        const QRect cells = rowBand(row);
        if (cells.top() > exposed.bottom() + 1) break;
        lastShown = row;
        if (!rowBackground_) continue;
        if (const auto background = rowBackground_(row))
            painter.fillRect(QRect(1, cells.top(), width() - 2, cells.height()), *background);
    }
    if (!border_.isValid() || border_.alpha() == 0) return;
    painter.setPen(QPen(border_, 1));
    painter.drawRect(0, 0, width() - 1, height() - 1);
    for (int column = 1; column < columns_; ++column)
        if (const auto left = columnLeft(column))
            painter.drawLine(*left - 1, 0, *left - 1, height() - 1);
    for (int row = std::max(1, int(firstShown - rows_.begin())); row <= lastShown; ++row) {
        const int y = rowBand(row).top() - 1;
        painter.drawLine(0, y, width() - 1, y);
    }
}

MarkdownDivider::MarkdownDivider(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
    setObjectName("thematicBreak");
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MarkdownDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), color_);
}

}  // namespace Platform
