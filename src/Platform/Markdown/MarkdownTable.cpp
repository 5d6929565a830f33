/*
 * Lays out one table, or the rows of one part of a long table, with columns shared with the other
 * parts through one MarkdownTableColumns. Each table measures its cells once and hands their
 * widest natural and minimum widths to the shared object, which only grows them and tells every
 * table when a column widened, so that they lay out again. A table places its cells itself, with
 * one-pixel lines around and between them, and gives each row its tallest cell's height at the
 * column widths. Painting covers only the rows in the exposed rectangle.
 */
#include "Platform/Markdown/MarkdownTable.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <numeric>

#include "Platform/Markdown/MarkdownAccessibility.h"

namespace Platform {

// Widths only grow: each column keeps the largest width any table gave. widened is emitted only if
// some column grew, so a new column of width 0 emits nothing.
void MarkdownTableColumns::take(const std::vector<int>& natural, const std::vector<int>& minimum) {
    bool wider = false;
    const auto widen = [&](std::vector<int>& kept, const std::vector<int>& taken) {
        if (kept.size() < taken.size()) kept.resize(taken.size(), 0);
        for (size_t column = 0; column < taken.size(); ++column)
            if (taken[column] > kept[column]) {
                kept[column] = taken[column];
                wider = true;
            }
    };
    widen(natural_, natural);
    widen(minimum_, minimum);
    // Padded to natural_'s length so that widths() can index both vectors by the same column.
    if (minimum_.size() < natural_.size()) minimum_.resize(natural_.size(), 0);
    if (wider) emit widened();
}

int MarkdownTableColumns::naturalWidth() const {
    return std::accumulate(natural_.begin(), natural_.end(), 0);
}

int MarkdownTableColumns::minimumWidth() const {
    return std::accumulate(minimum_.begin(), minimum_.end(), 0);
}

// Between the two totals, each column gets its minimum plus a share of the spare width in
// proportion to what it wants beyond its minimum. Example: natural 100 and 50, minimum 20 and 10,
// width 90: spare 60 of 120 gives 20+80·60/120 = 60 and 10+40·60/120 = 30.
std::vector<int> MarkdownTableColumns::widths(int width) const {
    const int natural = naturalWidth();
    const int minimum = minimumWidth();
    if (width >= natural) return natural_;
    // At or below the minimum total the minimums are returned, adding up to more than asked. When
    // the two totals are equal one of these returns is always taken, so the division below never
    // divides by zero.
    if (width <= minimum) return minimum_;
    std::vector<int> widths(natural_.size());
    int left = width;
    for (size_t column = 0; column < widths.size(); ++column) {
        // 64-bit, so wanted times spare width does not overflow int.
        const qint64 wanted = natural_[column] - minimum_[column];
        widths[column] = minimum_[column] + int(wanted * (width - minimum) / (natural - minimum));
        left -= widths[column];
    }
    // What rounding left over goes to the columns that would like it, from the first.
    for (size_t column = 0; left > 0 && column < widths.size(); ++column) {
        const int more = std::min(left, natural_[column] - widths[column]);
        widths[column] += more;
        left -= more;
    }
    return widths;
}

MarkdownTable::MarkdownTable(QColor border,
                             std::function<std::optional<QColor>(int row)> rowBackground,
                             std::shared_ptr<MarkdownTableColumns> columns, int firstRow,
                             QWidget* parent)
    : QWidget(parent),
      border_(border),
      rowBackground_(std::move(rowBackground)),
      widths_(std::move(columns)),
      firstRow_(firstRow) {
    installMarkdownAccessibility();
    setObjectName("table");
    // Height for width, so that the enclosing layout asks heightForWidth at the width it offers.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Another part took in a wider cell: this one lays its cells out again.
    connect(widths_.get(), &MarkdownTableColumns::widened, this, [this] {
        // The next layOutAt computes column widths again. take() inside measure() also signals
        // this table, before measured_ is set, so that signal only resets the laid-out width.
        laidOutWidth_ = -1;
        if (!measured_) return;
        placeCells();
        updateGeometry();
    });
}

// Cells may come in any order: the grid grows to fit, holes stay null, and the reading order is
// the order of the calls, which each cell's place records.
void MarkdownTable::addCell(int row, int column, QWidget* cell) {
    if (size_t(row) >= rows_.size()) rows_.resize(size_t(row) + 1);
    std::vector<QWidget*>& cells = rows_[size_t(row)];
    if (size_t(column) >= cells.size()) cells.resize(size_t(column) + 1, nullptr);
    cells[size_t(column)] = cell;
    columns_ = std::max(columns_, column + 1);
    places_.insert(cell, {row, column, int(inReadingOrder_.size())});
    inReadingOrder_.push_back(cell);
    cell->setParent(this);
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

// Cached in mutable members, so that const callers such as sizeHint measure on first use.
void MarkdownTable::measure() const {
    if (measured_) return;
    std::vector<int> natural(size_t(columns_), 0);
    std::vector<int> minimum(size_t(columns_), 0);
    for (const std::vector<QWidget*>& cells : rows_)
        for (size_t column = 0; column < cells.size(); ++column)
            if (const QWidget* each = cells[column]) {
                natural[column] = std::max(natural[column], each->sizeHint().width());
                minimum[column] = std::max(minimum[column], each->minimumSizeHint().width());
            }
    // Measured once it has taken its widths in: it lays itself out afterwards anyway.
    widths_->take(natural, minimum);
    measured_ = true;
}

void MarkdownTable::layOutAt(int width) const {
    measure();
    if (width == laidOutWidth_) return;
    laidOutWidth_ = width;
    // One pixel is left for each column's left line and one for the right edge; the rest is shared
    // among the columns.
    columnWidths_ = widths_->widths(width - columns_ - 1);
    // Kept to this table's column count, since the shared object may know more columns from other
    // parts.
    columnWidths_.resize(size_t(columns_), 0);
    rowHeights_.assign(rows_.size(), 0);
    for (size_t row = 0; row < rows_.size(); ++row)
        for (size_t column = 0; column < rows_[row].size(); ++column)
            if (const QWidget* each = rows_[row][column]) {
                const int cellWidth = columnWidths_[column];
                // A cell without height for width keeps its preferred height at any width.
                rowHeights_[row] = std::max(rowHeights_[row], each->hasHeightForWidth()
                                                                  ? each->heightForWidth(cellWidth)
                                                                  : each->sizeHint().height());
            }
}

int MarkdownTable::heightForWidth(int width) const {
    layOutAt(width);
    // A line for each row: 3 rows give 3 lines, and no rows still give 1, matching the 1 pixel
    // placeCells adds below each row.
    const int lines = std::max(0, int(rowHeights_.size()) - 1) + 1;
    return top() + std::accumulate(rowHeights_.begin(), rowHeights_.end(), 0) + lines;
}

QSize MarkdownTable::sizeHint() const {
    measure();
    const int width = outerWidth(widths_->naturalWidth());
    return {width, heightForWidth(width)};
}

QSize MarkdownTable::minimumSizeHint() const {
    measure();
    // Minimum height is top() plus one line; the full height comes from heightForWidth.
    return {outerWidth(widths_->minimumWidth()), top() + 1};
}

void MarkdownTable::placeCells() {
    layOutAt(width());
    int y = top();
    for (size_t row = 0; row < rows_.size(); ++row) {
        // Cells start one pixel in and each column one pixel after the last, leaving gaps for the
        // lines paintEvent draws.
        int x = 1;
        for (size_t column = 0; column < size_t(columns_); ++column) {
            const int cellWidth = columnWidths_[column];
            if (QWidget* each = column < rows_[row].size() ? rows_[row][column] : nullptr)
                each->setGeometry(x, y, cellWidth, rowHeights_[row]);
            x += cellWidth + 1;
        }
        y += rowHeights_[row] + 1;
    }
    update();
}

void MarkdownTable::resizeEvent(QResizeEvent*) {
    placeCells();
}

// From the cells' geometry, as they were last placed.
QRect MarkdownTable::rowBand(int row) const {
    QRect united;
    // A row with no cells gives a null rectangle.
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
            // The rows are ordered by their place, so the halving finds the first row whose band
            // reaches the exposed top.
            return rowBand(int(&cells - rows_.data())).bottom() + 1 < exposed.top();
        });
    int lastShown = int(firstShown - rows_.begin());
    for (int row = lastShown; row < int(rows_.size()); ++row) {
        const QRect cells = rowBand(row);
        // The first row starting below the exposed area ends the loop; lastShown is then the last
        // row painted, and it bounds the row lines drawn below.
        if (cells.top() > exposed.bottom() + 1) break;
        lastShown = row;
        if (!rowBackground_) continue;
        // Backgrounds are asked for by the row's index in the whole table: a part whose firstRow_
        // is 40 asks for 40 for its first row.
        if (const auto background = rowBackground_(firstRow_ + row))
            painter.fillRect(QRect(1, cells.top(), width() - 2, cells.height()), *background);
    }
    // A border colour that is invalid or fully transparent skips every line; the backgrounds are
    // already painted.
    if (!border_.isValid() || border_.alpha() == 0) return;
    painter.setPen(QPen(border_, 1));
    const int right = width() - 1;
    const int bottom = height() - 1;
    // The top edge depends on holdsHeader(); the left, right and bottom edges are drawn for every
    // table.
    if (holdsHeader()) painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
    for (int column = 1; column < columns_; ++column)
        if (const auto left = columnLeft(column)) painter.drawLine(*left - 1, 0, *left - 1, bottom);
    // Row lines start at row 1, row 0's top being the edge, and only for the rows found in view.
    for (int row = std::max(1, int(firstShown - rows_.begin())); row <= lastShown; ++row) {
        const int y = rowBand(row).top() - 1;
        painter.drawLine(0, y, right, y);
    }
}

}  // namespace Platform
