/*
 * Presents a MarkdownTable to assistive technology as a table whose children are its cell widgets
 * in reading order. Each query goes straight to the table's own lookups (cellCount, cellAt, place,
 * cell), so nothing is stored here and the answers follow the table as it grows.
 */
#include "Platform/Markdown/MarkdownTableAccessible.h"

#include "Platform/Markdown/MarkdownTable.h"

namespace Platform {

MarkdownTableAccessible::MarkdownTableAccessible(MarkdownTable* table)
    : QAccessibleWidget(table, QAccessible::Table) {}

const MarkdownTable* MarkdownTableAccessible::table() const {
    return static_cast<const MarkdownTable*>(widget());
}

// Only the table interface is answered here; every other kind falls through to the widget's
// default handling.
void* MarkdownTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int MarkdownTableAccessible::childCount() const {
    return table()->cellCount();
}

QAccessibleInterface* MarkdownTableAccessible::child(int index) const {
    QWidget* cell = table()->cellAt(index);
    return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
}

// The child's object is taken as a widget and looked up in the table's places, so any child the
// table doesn't hold gives -1.
int MarkdownTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    const auto place = table()->place(qobject_cast<const QWidget*>(child->object()));
    return place ? place->index : -1;
}

QAccessibleInterface* MarkdownTableAccessible::cellAt(int row, int column) const {
    // Out-of-range rows or columns give nullptr here, before the table is asked for a cell.
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    QWidget* cell = table()->cell(row, column);
    return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
}

QString MarkdownTableAccessible::columnDescription(int column) const {
    // A column is described by the name of its cell in this part's row 0, which is the header's
    // text when the part holds the header.
    QAccessibleInterface* header = cellAt(0, column);
    return header ? header->text(QAccessible::Name) : QString();
}

int MarkdownTableAccessible::columnCount() const {
    return table()->columnCount();
}

int MarkdownTableAccessible::rowCount() const {
    return table()->rowCount();
}

}  // namespace Platform
