#include "Platform/Markdown/MarkdownTableAccessible.h"

#include <QGridLayout>

#include "Platform/Markdown/MarkdownBlocks.h"

namespace Platform {

MarkdownTableAccessible::MarkdownTableAccessible(MarkdownTable* table)
    : QAccessibleWidget(table, QAccessible::Table) {}

const MarkdownTable* MarkdownTableAccessible::table() const {
    return static_cast<const MarkdownTable*>(widget());
}

void* MarkdownTableAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* MarkdownTableAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
    QWidget* cell = table()->cell(row, column);
    return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
}

QString MarkdownTableAccessible::columnDescription(int column) const {
    QAccessibleInterface* header = cellAt(0, column);
    return header ? header->text(QAccessible::Name) : QString();
}

int MarkdownTableAccessible::columnCount() const {
    return table()->grid()->columnCount();
}

int MarkdownTableAccessible::rowCount() const {
    return table()->grid()->rowCount();
}

}  // namespace Platform
