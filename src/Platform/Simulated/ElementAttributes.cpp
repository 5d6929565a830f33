/*
 * Answers accessibility attribute reads on simulated nodes, returning an AXError with the value
 * written into the out parameter. readAttribute first checks the application's faults, which can
 * force an error or a fixed value. Otherwise it dispatches on the node kind: applications,
 * windows, or every other element. Windows and elements share role, subrole, title, children and
 * parent through commonAttribute before trying their own attributes. faultFor also serves actions,
 * which pass an empty attribute name.
 */
#include <cmath>
#include <optional>

#include "Platform/Simulated/ElementOperations.h"
#include "Platform/Simulated/ElementPaths.h"
#include "Platform/Simulated/MenuShortcut.h"

namespace Platform::Simulated {

namespace {

// Node ids serve directly as element identities.
AXValue element(NodeId id) {
    return AXElement(id);
}

std::vector<AXElement> elements(const std::vector<NodeId>& ids) {
    std::vector<AXElement> list;
    for (NodeId id : ids) list.emplace_back(id);
    return list;
}

AXError elementOrNoValue(NodeId id, AXValue& value) {
    // Id 0 stands for none and answers noValue.
    if (!id) return AXError::noValue;
    value = element(id);
    return AXError::success;
}

AXError optionalText(const std::optional<QString>& text, AXValue& value) {
    // Missing text answers attributeUnsupported, whereas a missing element reference answers
    // noValue.
    if (!text) return AXError::attributeUnsupported;
    value = *text;
    return AXError::success;
}

NodeId focusedElementOf(const DesktopState& state, NodeId window) {
    // Returns the first focused node in windowDescendants' order.
    for (NodeId id : windowDescendants(state, window)) {
        if (state.node(id)->focused.value_or(false)) return id;
    }
    return 0;
}

AXError applicationAttribute(const DesktopState& state, const Node& node, const QString& name,
                             AXValue& value) {
    const App& app = state.apps.at(node.app);
    if (name == "AXRole")
        value = QString("AXApplication");
    else if (name == "AXTitle")
        return optionalText(app.name, value);
    else if (name == "AXWindows")
        value = elements(node.children);
    else if (name == "AXChildren") {
        auto children = elements(node.children);
        if (app.menuBar) children.emplace_back(app.menuBar);
        value = children;
    } else if (name == "AXMainWindow")
        return elementOrNoValue(app.mainWindow, value);
    else if (name == "AXFocusedWindow")
        return elementOrNoValue(app.focusedWindow, value);
    else if (name == "AXMenuBar")
        return elementOrNoValue(app.menuBar, value);
    else if (name == "AXFrontmost")
        value = state.frontmost == node.app;
    else if (name == "AXHidden")
        value = app.hidden;
    else if (name == "AXFocusedUIElement") {
        // Falls back to the focused window itself when nothing inside it is focused, and answers
        // noValue when there is no focused window either.
        const NodeId focused = focusedElementOf(state, app.focusedWindow);
        return elementOrNoValue(focused ? focused : app.focusedWindow, value);
    } else if (name == "AXParent")
        return AXError::noValue;
    else
        return AXError::attributeUnsupported;
    return AXError::success;
}

// What windows and the other elements answer alike; none for other attributes.
std::optional<AXError> commonAttribute(const Node& node, const QString& name, AXValue& value) {
    if (name == "AXRole")
        value = node.role;
    else if (name == "AXSubrole")
        return optionalText(node.subrole, value);
    else if (name == "AXTitle")
        return optionalText(node.title, value);
    else if (name == "AXChildren")
        value = elements(node.children);
    else if (name == "AXParent")
        value = element(node.parent);
    else
        return std::nullopt;
    return AXError::success;
}

AXError windowAttribute(const DesktopState& state, const Node& node, const QString& name,
                        AXValue& value) {
    if (const auto answered = commonAttribute(node, name, value)) return *answered;
    const WindowState& w = *node.window;
    const App& app = state.apps.at(node.app);
    if (name == "AXPosition")
        value = w.frame.origin;
    else if (name == "AXSize")
        value = w.frame.size;
    else if (name == "AXMinimized")
        value = w.minimized;
    else if (name == "AXModal")
        value = w.modal;
    else if (name == "AXFullScreen")
        value = w.fullScreen;
    else if (name == "AXMain")
        value = app.mainWindow == node.id;
    else if (name == "AXFocused")
        value = app.focusedWindow == node.id;
    else if (name == "AXZoomButton")
        return elementOrNoValue(w.zoomButton, value);
    else
        return AXError::attributeUnsupported;
    return AXError::success;
}

AXError menuItemAttribute(const Node& node, const QString& name, AXValue& value) {
    const auto& shortcut = node.shortcut;
    if (name == "AXMenuItemCmdChar") {
        // Answered only for keys that have a character, upper-cased, so a character "n" answers
        // "N".
        if (!shortcut || shortcut->keyCharacter.isEmpty()) return AXError::noValue;
        value = shortcut->keyCharacter.toUpper();
    } else if (name == "AXMenuItemCmdVirtualKey") {
        // Answered only for named keys, whose character is empty.
        if (!shortcut || !shortcut->keyCharacter.isEmpty()) return AXError::noValue;
        value = std::int64_t(shortcut->keyCode);
    } else if (name == "AXMenuItemCmdModifiers") {
        if (!shortcut) return AXError::noValue;
        value = menuModifierBits(*shortcut);
    } else if (name == "AXMenuItemMarkChar") {
        // No item carries a mark.
        return AXError::noValue;
    } else {
        return AXError::attributeUnsupported;
    }
    return AXError::success;
}

// Buttons, text areas, groups, the zoom button and the menu elements.
AXError elementAttribute(const DesktopState& state, const Node& node, const QString& name,
                         AXValue& value) {
    if (const auto answered = commonAttribute(node, name, value)) return *answered;
    if (name == "AXDescription")
        return optionalText(node.description, value);
    else if (name == "AXLabelValue")
        return optionalText(node.labelValue, value);
    else if (name == "AXValue") {
        // Text roles answer an empty string when no value was given; other roles without a value
        // do not support it.
        if (!node.value && !isTextRole(node.role)) return AXError::attributeUnsupported;
        value = node.value.value_or(QString());
    } else if (name == "AXEnabled")
        value = node.enabled.value_or(true);
    else if (name == "AXFocused")
        value = node.focused.value_or(false);
    else if (name == "AXWindow" || name == "AXTopLevelUIElement") {
        const NodeId window = state.windowOf(node.id);
        // Elements in no window, such as menu items, do not support it.
        if (!window) return AXError::attributeUnsupported;
        value = element(window);
    } else if (node.kind == NodeKind::menuItem)
        return menuItemAttribute(node, name, value);
    else
        return AXError::attributeUnsupported;
    return AXError::success;
}

}  // namespace

const Fault* faultFor(const DesktopState& state, const Node& node, const QString& attribute) {
    for (const Fault& fault : state.apps.at(node.app).faults) {
        // A fault applies to its own node, or to every node of the application when everyElement
        // is set.
        if (!fault.everyElement && fault.node != node.id) continue;
        // Faults that mark a window number unreadable, or name no attribute, never answer here.
        if (fault.windowNumberUnreadable || !fault.attribute) continue;
        // An empty name is an action query, matched only by a "*" fault with an error. Otherwise
        // "*" or the exact name matches, and the first fault in list order wins.
        if (attribute.isEmpty() ? (*fault.attribute == "*" && fault.error)
                                : (*fault.attribute == "*" || *fault.attribute == attribute))
            return &fault;
    }
    return nullptr;
}

AXValue valueFromJson(const QJsonValue& json) {
    if (json.isString()) return json.toString();
    if (json.isBool()) return json.toBool();
    if (json.isDouble()) {
        const double n = json.toDouble();
        // Whole numbers under 9e15 in magnitude become integers, so 3.0 gives 3 while 2.5 stays a
        // double.
        if (n == std::floor(n) && std::abs(n) < 9e15) return std::int64_t(n);
        return n;
    }
    // Null, arrays and objects give an empty value.
    return std::monostate{};
}

AXError readAttribute(const DesktopState& state, const Node& node, const QString& attribute,
                      AXValue& value) {
    if (const Fault* fault = faultFor(state, node, attribute)) {
        // A fault's value replaces the real one, even for attributes the node would not support.
        if (fault->error) return *fault->error;
        value = valueFromJson(*fault->value);
        return AXError::success;
    }
    // Zoom buttons, menu elements and all other kinds go to elementAttribute.
    switch (node.kind) {
        case NodeKind::application:
            return applicationAttribute(state, node, attribute, value);
        case NodeKind::window:
            return windowAttribute(state, node, attribute, value);
        default:
            return elementAttribute(state, node, attribute, value);
    }
}

}  // namespace Platform::Simulated
