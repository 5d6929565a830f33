#pragma once

#include <QAccessibleWidget>

namespace Platform {

class MarkdownTable;

// A table as assistive technology meets it: rows and columns of cells, the first row its
// header. Nothing in it can be selected.
class MarkdownTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit MarkdownTableAccessible(MarkdownTable* table);

    void* interface_cast(QAccessible::InterfaceType type) override;
    // The cells in reading order, found through the table's own index rather than a walk.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    const MarkdownTable* table() const;
};

}  // namespace Platform
