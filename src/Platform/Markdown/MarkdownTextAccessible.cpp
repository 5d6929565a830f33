/*
 * Gives a MarkdownTextBlock its accessible form: the role and interfaces come from the block's
 * kind and from whether its parent widget is a MarkdownTable, and its name is the block's plain
 * text, read each time it is asked. Links appear as child elements: linkElements registers one
 * MarkdownLinkAccessible per link and keeps their ids until the block's links differ from those
 * last seen, then drops and makes them again; the destructor drops them too. Cell queries go
 * through the parent table's place lookup.
 */
#include "Platform/Markdown/MarkdownTextAccessible.h"

#include "Platform/Markdown/MarkdownLinkAccessible.h"
#include "Platform/Markdown/MarkdownTable.h"
#include "Platform/Markdown/MarkdownTextBlock.h"

namespace Platform {

MarkdownTextAccessible::MarkdownTextAccessible(MarkdownTextBlock* block)
    : QAccessibleWidget(block) {}

MarkdownTextAccessible::~MarkdownTextAccessible() {
    forgetLinks();
}

MarkdownTextBlock* MarkdownTextAccessible::block() const {
    return static_cast<MarkdownTextBlock*>(widget());
}

// A kind such as "heading3" gives 3, from the text after the seven letters of "heading"; any other
// kind gives 0.
int MarkdownTextAccessible::headingLevel() const {
    const QString& kind = block()->kind();
    return kind.startsWith("heading") ? kind.mid(7).toInt() : 0;
}

// holdsHeader and cellPosition cast the parent straight to a table, so they are reached after this
// check, through role, rowIndex, columnIndex or the cell interface.
bool MarkdownTextAccessible::isCell() const {
    return qobject_cast<const MarkdownTable*>(block()->parentWidget()) != nullptr;
}

// The level is checked first, so a heading inside a table is still a heading.
QAccessible::Role MarkdownTextAccessible::role() const {
    if (headingLevel() > 0) return QAccessible::Heading;
    // A table's first row is its header; the parts of a long table after the first have none.
    if (isCell())
        return rowIndex() == 0 && holdsHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
    return QAccessible::Paragraph;
}

QString MarkdownTextAccessible::text(QAccessible::Text kind) const {
    // Read when asked, rather than the block announcing each new text.
    if (kind == QAccessible::Name) return block()->plainText();
    return QAccessibleWidget::text(kind);
}

// The ids are cleared as well, so the next linkElements call registers fresh elements.
void MarkdownTextAccessible::forgetLinks() const {
    for (const QAccessible::Id id : linkIds_) QAccessible::deleteAccessibleInterface(id);
    linkIds_.clear();
}

// Element i stands for the block's link i; for example, a block whose two links become three has
// both elements deleted and three new ones registered.
const std::vector<QAccessible::Id>& MarkdownTextAccessible::linkElements() const {
    if (knownLinks_ != block()->links()) {
        forgetLinks();
        knownLinks_ = block()->links();
        for (int i = 0; i < int(knownLinks_.size()); ++i)
            linkIds_.push_back(
                QAccessible::registerAccessibleInterface(new MarkdownLinkAccessible(block(), i)));
    }
    return linkIds_;
}

// Counted from the block directly, so the count holds before any element is built.
int MarkdownTextAccessible::childCount() const {
    return int(block()->links().size());
}

QAccessibleInterface* MarkdownTextAccessible::child(int index) const {
    const auto& ids = linkElements();
    if (index < 0 || index >= int(ids.size())) return nullptr;
    return QAccessible::accessibleInterface(ids[size_t(index)]);
}

int MarkdownTextAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto& ids = linkElements();
    for (size_t i = 0; i < ids.size(); ++i)
        if (QAccessible::accessibleInterface(ids[i]) == child) return int(i);
    return -1;
}

// An index outside the elements, as in a block without links, gives nullptr.
QAccessibleInterface* MarkdownTextAccessible::focusChild() const {
    return child(block()->focusedLink());
}

// A paragraph answers neither the value nor the cell interface.
void* MarkdownTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface && headingLevel() > 0)
        return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TableCellInterface && isCell())
        return static_cast<QAccessibleTableCellInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant MarkdownTextAccessible::currentValue() const {
    return headingLevel();
}

bool MarkdownTextAccessible::holdsHeader() const {
    return static_cast<const MarkdownTable*>(block()->parentWidget())->holdsHeader();
}

// Row and column within this part of the table; -1, -1 when the table doesn't list the block.
std::pair<int, int> MarkdownTextAccessible::cellPosition() const {
    const auto* table = static_cast<const MarkdownTable*>(block()->parentWidget());
    const auto place = table->place(block());
    return place ? std::pair{place->row, place->column} : std::pair{-1, -1};
}

int MarkdownTextAccessible::rowIndex() const {
    return isCell() ? cellPosition().first : -1;
}

int MarkdownTextAccessible::columnIndex() const {
    return isCell() ? cellPosition().second : -1;
}

// Only body cells of the part holding the header get one: that part's row 0 cell in the same
// column; row 0 itself and later parts get an empty list.
QList<QAccessibleInterface*> MarkdownTextAccessible::columnHeaderCells() const {
    const auto [row, column] = cellPosition();
    if (row <= 0 || !holdsHeader()) return {};
    const auto* table = static_cast<const MarkdownTable*>(block()->parentWidget());
    if (QWidget* header = table->cell(0, column))
        return {QAccessible::queryAccessibleInterface(header)};
    return {};
}

// A cell's parent widget is its table, so the accessible parent stands for the table.
QAccessibleInterface* MarkdownTextAccessible::table() const {
    return isCell() ? parent() : nullptr;
}

}  // namespace Platform
