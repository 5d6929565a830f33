/*
 * Gives assistive technology a tree in which each run of list-item widgets among a block holder's
 * children appears as one list element. children() walks the holder's child widgets and closes a
 * run at every widget that is not a list item and at every item that starts a list. Each run
 * becomes a registered MarkdownListAccessible, while other widgets stay direct children. The walk
 * is cached and redone when the number of child objects changes, deleting the list interfaces made
 * before. A list item's parent() returns its list element rather than the holder, so walking up
 * agrees with walking down.
 */
#include "Platform/Markdown/MarkdownGroupAccessible.h"

#include "Platform/Markdown/MarkdownBlocks.h"

namespace Platform {

namespace {

const MarkdownContainer* asListItem(const QObject* object) {
    const auto* container = qobject_cast<const MarkdownContainer*>(object);
    return container && container->objectName() == QLatin1String("listItem") ? container : nullptr;
}

}  // namespace

MarkdownGroupAccessible::MarkdownGroupAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

MarkdownGroupAccessible::~MarkdownGroupAccessible() {
    forgetLists();
}

QString MarkdownGroupAccessible::text(QAccessible::Text kind) const {
    // A list item is named by its marker ("3.", "•"), read when asked.
    if (kind == QAccessible::Name)
        if (const auto* item = asListItem(object())) return item->marker();
    return QAccessibleWidget::text(kind);
}

QAccessibleInterface* MarkdownGroupAccessible::parent() const {
    QAccessibleInterface* holder = QAccessibleWidget::parent();
    // Only a list item is redirected; its holder's list element is found by searching the holder's
    // runs, and the holder is kept when no run contains it.
    if (asListItem(object()))
        if (const auto* group = dynamic_cast<const MarkdownGroupAccessible*>(holder))
            if (QAccessibleInterface* list = group->listOf(widget())) return list;
    return holder;
}

void MarkdownGroupAccessible::forgetLists() const {
    // The list interfaces were registered by children(), so they are deleted through QAccessible
    // by id.
    for (const Child& each : children_)
        if (each.list) QAccessible::deleteAccessibleInterface(each.list);
    children_.clear();
}

const std::vector<MarkdownGroupAccessible::Child>& MarkdownGroupAccessible::children() const {
    // Blocks are made once; the children change only when a widget comes or goes.
    const QObjectList& objects = widget()->children();
    // seenChildren_ starts at -1, so the first call always walks the children.
    if (seenChildren_ == objects.size()) return children_;
    forgetLists();
    seenChildren_ = objects.size();
    std::vector<QPointer<QWidget>> run;
    // Closes the open run into one list element recorded with its first item; clear() leaves the
    // moved-from vector empty for the next run.
    const auto endRun = [&] {
        if (run.empty()) return;
        QWidget* first = run.front();
        children_.push_back({first, QAccessible::registerAccessibleInterface(
                                        new MarkdownListAccessible(widget(), std::move(run)))});
        run.clear();
    };
    for (QObject* object : objects) {
        auto* child = qobject_cast<QWidget*>(object);
        // Non-widget objects and child windows are left out of the children.
        if (!child || child->isWindow()) continue;
        const MarkdownContainer* item = asListItem(child);
        // Two lists side by side give two list elements, because the item starting the second
        // closes the first run.
        if (!item || item->startsList()) endRun();
        if (item)
            run.emplace_back(child);
        else
            children_.push_back({child});
    }
    endRun();
    return children_;
}

int MarkdownGroupAccessible::childCount() const {
    return int(children().size());
}

QAccessibleInterface* MarkdownGroupAccessible::child(int index) const {
    const auto& all = children();
    if (index < 0 || index >= int(all.size())) return nullptr;
    const Child& each = all[size_t(index)];
    // A list entry is looked up by its registered id, a widget entry asked for its own interface.
    return each.list ? QAccessible::accessibleInterface(each.list)
                     : QAccessible::queryAccessibleInterface(each.widget);
}

int MarkdownGroupAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    const auto& all = children();
    for (size_t i = 0; i < all.size(); ++i) {
        const Child& each = all[i];
        // Widget entries match by object; list entries have no object and match by interface.
        if (each.list ? QAccessible::accessibleInterface(each.list) == child
                      : each.widget == child->object())
            return int(i);
    }
    return -1;
}

QAccessibleInterface* MarkdownGroupAccessible::listOf(const QWidget* item) const {
    for (const Child& each : children()) {
        if (!each.list) continue;
        auto* list =
            static_cast<MarkdownListAccessible*>(QAccessible::accessibleInterface(each.list));
        if (list->contains(item)) return list;
    }
    return nullptr;
}

MarkdownListAccessible::MarkdownListAccessible(QWidget* owner, std::vector<QPointer<QWidget>> items)
    : owner_(owner), items_(std::move(items)) {}

bool MarkdownListAccessible::contains(const QWidget* item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
}

QWindow* MarkdownListAccessible::window() const {
    QAccessibleInterface* owner = parent();
    return owner ? owner->window() : nullptr;
}

QAccessibleInterface* MarkdownListAccessible::parent() const {
    return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
}

QAccessibleInterface* MarkdownListAccessible::child(int index) const {
    // An item whose widget has been destroyed has a null QPointer and yields no child.
    if (index < 0 || index >= childCount() || !items_[size_t(index)]) return nullptr;
    return QAccessible::queryAccessibleInterface(items_[size_t(index)].data());
}

int MarkdownListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == child->object()) return int(i);
    return -1;
}

QAccessibleInterface* MarkdownListAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y)) return item;
    return nullptr;
}

QRect MarkdownListAccessible::rect() const {
    QRect united;
    // The list's area is the union of its items' areas, empty when none remain.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* item = child(i)) united |= item->rect();
    return united;
}

QAccessible::State MarkdownListAccessible::state() const {
    QAccessible::State state;
    // The list counts as invisible once its owner is destroyed or hidden.
    state.invisible = !owner_ || !owner_->isVisible();
    return state;
}

}  // namespace Platform
