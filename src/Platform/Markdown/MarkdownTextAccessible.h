#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "Platform/Markdown/MarkdownLink.h"

namespace Platform {

class MarkdownTextBlock;

// A text block as assistive technology meets it: a heading (its level is its value), a table
// cell or column header, or a paragraph, named by its text; its links are its children.
class MarkdownTextAccessible : public QAccessibleWidget,
                               public QAccessibleValueInterface,
                               public QAccessibleTableCellInterface {
public:
    explicit MarkdownTextAccessible(MarkdownTextBlock* block);
    ~MarkdownTextAccessible() override;

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // A heading's level.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 6; }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 0; }

    // A cell's place in its table.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    MarkdownTextBlock* block() const;
    int headingLevel() const;
    bool isCell() const;
    // Whether the cell's table holds the header row (a long table's first part does).
    bool holdsHeader() const;
    std::pair<int, int> cellPosition() const;
    // The link elements, made again when the block's links change.
    const std::vector<QAccessible::Id>& linkElements() const;
    void forgetLinks() const;

    mutable std::vector<MarkdownLink> knownLinks_;
    mutable std::vector<QAccessible::Id> linkIds_;
};

}  // namespace Platform
