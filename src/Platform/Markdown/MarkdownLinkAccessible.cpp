/*
 * Answers assistive technology for one link of a text block, found by its index in the block's
 * links. Each answer is read from the block when asked, so it follows the block's current links.
 * The block is held through a QPointer: once the block is gone, or its links no longer reach the
 * index, the link reports itself invalid and its answers are empty or -1.
 */
#include "Platform/Markdown/MarkdownLinkAccessible.h"

#include "Platform/Markdown/MarkdownTextBlock.h"

namespace Platform {

MarkdownLinkAccessible::MarkdownLinkAccessible(MarkdownTextBlock* block, int index)
    : block_(block), index_(index) {}

bool MarkdownLinkAccessible::isValid() const {
    // Checked on each call, since the block's links can shrink after this interface was made.
    return block_ && index_ < int(block_->links().size());
}

QWindow* MarkdownLinkAccessible::window() const {
    // Having no object of its own, the link takes its window from the block's interface.
    QAccessibleInterface* block = parent();
    return block ? block->window() : nullptr;
}

QAccessibleInterface* MarkdownLinkAccessible::parent() const {
    return block_ ? QAccessible::queryAccessibleInterface(block_.data()) : nullptr;
}

QString MarkdownLinkAccessible::text(QAccessible::Text kind) const {
    if (!isValid()) return {};
    if (kind == QAccessible::Name) return anchor();
    if (kind == QAccessible::Value) return anchorTarget();
    return {};
}

QRect MarkdownLinkAccessible::rect() const {
    if (!isValid()) return {};
    QRect united;
    // A wrapped link covers several line rectangles; their bounding rectangle, in block
    // coordinates, is moved to screen coordinates by its top-left corner.
    for (const QRect& line : block_->linkLines(index_)) united |= line;
    return QRect(block_->mapToGlobal(united.topLeft()), united.size());
}

QAccessible::State MarkdownLinkAccessible::state() const {
    QAccessible::State state;
    state.focusable = true;
    state.linked = true;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // Focus is the block's focused link index, so only one link of a block reads as focused.
    state.focused = block_->focusedLink() == index_;
    state.invisible = !block_->isVisible();
    return state;
}

void* MarkdownLinkAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::HyperlinkInterface)
        return static_cast<QAccessibleHyperlinkInterface*>(this);
    return nullptr;
}

QStringList MarkdownLinkAccessible::actionNames() const {
    return {pressAction(), setFocusAction()};
}

void MarkdownLinkAccessible::doAction(const QString& actionName) {
    if (!isValid()) return;
    // Press and set-focus are different action names, so at most one of these two calls runs.
    if (actionName == pressAction()) block_->activateLink(index_);
    if (actionName == setFocusAction()) block_->focusLink(index_);
}

QStringList MarkdownLinkAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction()) return {"Return", "Space"};
    return {};
}

QString MarkdownLinkAccessible::anchor() const {
    return isValid() ? block_->links()[size_t(index_)].text : QString();
}

QString MarkdownLinkAccessible::anchorTarget() const {
    return isValid() ? block_->links()[size_t(index_)].target : QString();
}

// Positions in the text as written, not in the document, from MarkdownLink's textStart and
// textEnd.
int MarkdownLinkAccessible::startIndex() const {
    return isValid() ? block_->links()[size_t(index_)].textStart : -1;
}

int MarkdownLinkAccessible::endIndex() const {
    return isValid() ? block_->links()[size_t(index_)].textEnd : -1;
}

}  // namespace Platform
