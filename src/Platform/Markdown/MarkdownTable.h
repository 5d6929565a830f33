#pragma once

#include <QColor>
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

// The widths a table's columns would like (their widest cell's preferred width) and need
// (their widest word). The parts of a long table share one, so that parts built at different
// times line up: a part that holds a wider cell than those before widens the columns of all.
class MarkdownTableColumns : public QObject {
    Q_OBJECT
public:
    // Takes in the widths of a part's columns; tells the parts when the columns widen.
    void take(const std::vector<int>& natural, const std::vector<int>& minimum);
    int count() const { return int(natural_.size()); }
    int naturalWidth() const;
    int minimumWidth() const;
    // Each column's width when its cells have `width` between them: as wide as they would
    // like when there is room; otherwise every column gives up width in proportion to what it
    // would like beyond its widest word, and no more than that.
    std::vector<int> widths(int width) const;

signals:
    void widened();

private:
    std::vector<int> natural_;
    std::vector<int> minimum_;
};

// A table, or a run of a long table's rows: a grid of cells with lines between them and
// optional row backgrounds, its columns as wide as its `MarkdownTableColumns` say. Painting
// looks at the rows in view only, so long tables cost what shows.
class MarkdownTable : public QWidget {
    Q_OBJECT
public:
    // `firstRow`: the index of this part's first row in the whole table, whose first row is its
    // header; row backgrounds count from the table's first row.
    MarkdownTable(QColor border, std::function<std::optional<QColor>(int row)> rowBackground,
                  std::shared_ptr<MarkdownTableColumns> columns, int firstRow = 0,
                  QWidget* parent = nullptr);
    // Rows are added top to bottom, the cells of a row left to right; rows count from this
    // part's first.
    void addCell(int row, int column, QWidget* cell);
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return columns_; }
    // Whether this holds the table's first row, its header.
    bool holdsHeader() const { return firstRow_ == 0; }
    // The cell widget at a row and column, or nullptr.
    QWidget* cell(int row, int column) const;

    // Where a cell stands: its row, its column and its index among the cells in reading order.
    struct Place {
        int row;
        int column;
        int index;
    };
    std::optional<Place> place(const QWidget* cell) const;
    int cellCount() const { return int(inReadingOrder_.size()); }
    // The cell at an index in reading order, or nullptr.
    QWidget* cellAt(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Takes the cells' widths into the columns, once.
    void measure() const;
    // The columns' widths and the rows' heights at a width of the table.
    void layOutAt(int width) const;
    void placeCells();
    // The lines around the cells: one pixel each side and between them; a part that goes on
    // from the one above has that part's bottom line as its top.
    int top() const { return holdsHeader() ? 1 : 0; }
    int outerWidth(int cellsWidth) const { return cellsWidth + columns_ + 1; }
    // The rectangle covering the cells of a row.
    QRect rowBand(int row) const;
    // The left edge of a column's cells, or nothing for a column without cells.
    std::optional<int> columnLeft(int column) const;

    std::vector<std::vector<QWidget*>> rows_;  // the cells by row and column, nullptr for gaps
    int columns_ = 0;
    std::vector<QWidget*> inReadingOrder_;
    QHash<const QWidget*, Place> places_;
    QColor border_;
    std::function<std::optional<QColor>(int row)> rowBackground_;
    std::shared_ptr<MarkdownTableColumns> widths_;
    int firstRow_;
    mutable bool measured_ = false;
    // At `laidOutWidth_`: each column's width and each row's height.
    mutable int laidOutWidth_ = -1;
    mutable std::vector<int> columnWidths_;
    mutable std::vector<int> rowHeights_;
};

}  // namespace Platform
