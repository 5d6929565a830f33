/*
 * Routes a simulated key press to the frontmost application, either as a menu shortcut or as
 * typing into the focused text element. Nothing happens without accessibility trust or a frontmost
 * app. A key whose event carries no text is first matched against the shortcuts of the menus under
 * the menu bar. A match ends delivery. Otherwise, unless Command, Control or Option is held, the
 * typed text or a backspace is applied to the focused text element and journaled as "typed".
 */
#include "Platform/Simulated/KeyboardDelivery.h"

#include "Platform/Events/UsKeyLayout.h"
#include "Platform/Simulated/ElementOperations.h"
#include "Platform/Simulated/ElementPaths.h"
#include "Platform/Simulated/MenuShortcut.h"

namespace Platform::Simulated {

namespace {

// Searches depth first, each item before its submenu, so the first match in menu order wins.
// Modifiers must be equal after masking, so Command+Shift+S does not fire a Command+S item.
NodeId findShortcut(const DesktopState& state, const std::vector<NodeId>& items,
                    std::uint16_t keyCode, EventFlags modifiers) {
    for (NodeId id : items) {
        const Node* item = state.node(id);
        if (item->shortcut && item->shortcut->keyCode == keyCode &&
            item->shortcut->modifiers == modifiers)
            return id;
        if (const NodeId found = findShortcut(state, submenuItems(state, id), keyCode, modifiers))
            return found;
    }
    return 0;
}

NodeId focusedTextElement(const DesktopState& state, const App& app) {
    // Only the first focused element counts. If it is not a text element, the key goes nowhere
    // rather than to a later focused text element.
    for (NodeId id : windowDescendants(state, app.focusedWindow)) {
        const Node* n = state.node(id);
        if (n->focused.value_or(false)) return isTextRole(n->role) ? id : 0;
    }
    return 0;
}

void deleteLastCharacter(QString& text) {
    if (text.isEmpty()) return;
    // Removes a whole surrogate pair, so deleting after a character outside the basic plane leaves
    // no half character.
    const bool pair = text.size() >= 2 && text.back().isLowSurrogate() &&
                      text.at(text.size() - 2).isHighSurrogate();
    text.chop(pair ? 2 : 1);
}

}  // namespace

void deliverKeyDown(DesktopState& state, const KeyboardEvent& event) {
    if (!state.accessibilityTrusted || !state.frontmost) return;
    const App& app = state.apps[*state.frontmost];
    const EventFlags modifiers = event.flags & shortcutModifierMask;
    if (event.text.isEmpty()) {
        if (const Node* bar = state.node(app.menuBar)) {
            std::vector<NodeId> items;
            // Bar items themselves are not searched; findShortcut covers the menus they open and
            // the submenus below those.
            for (NodeId top : bar->children) {
                const auto inside = submenuItems(state, top);
                items.insert(items.end(), inside.begin(), inside.end());
            }
            if (const NodeId item = findShortcut(state, items, event.keyCode, modifiers)) {
                // A disabled match still consumes the key, so it neither presses the item nor
                // types.
                if (state.node(item)->enabled.value_or(true)) pressElement(state, item);
                return;
            }
        }
    }
    if (modifiers & (EventFlag::command | EventFlag::control | EventFlag::option)) return;
    const NodeId target = focusedTextElement(state, app);
    if (!target) return;
    // Backspace counts only when the event carries no text, and it is journaled as a "\b"
    // character.
    const bool backspace = event.text.isEmpty() && event.keyCode == backspaceKeyCode;
    QString typed;
    if (!event.text.isEmpty())
        typed = event.text;
    else if (backspace)
        typed = QString(QChar(u'\b'));
    else if (const auto text = textForKey(event.keyCode, event.flags & EventFlag::shift,
                                          event.flags & EventFlag::capsLock))
        typed = *text;
    else
        return;
    Node& element = *state.node(target);
    // A text element with no value gets an empty one before typing.
    QString& value = element.value ? *element.value : element.value.emplace();
    if (backspace)
        deleteLastCharacter(value);
    else
        value += typed;  // in place, so every character costs the same however long the text
    // Filled in from a copy of a whole entry, as the key events are.
    static const QJsonObject typedEntry{{"event", "typed"}, {"element", ""}, {"text", ""}};
    QJsonObject entry = typedEntry;
    entry["element"] = pathOf(state, target);
    entry["text"] = typed;
    state.journalAppend(entry);
}

}  // namespace Platform::Simulated
