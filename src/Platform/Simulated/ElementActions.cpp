/*
 * Carries out accessibility actions on simulated elements. performAction first lets a fault set
 * for all attributes answer with its error. It then takes AXRaise only on windows, AXPick on menu
 * items and menu-bar items, and AXPress on pressable nodes; anything else is unsupported.
 * pressElement journals the press, then runs a zoom or the element's press effect through the
 * window-effect helpers. Every accepted action journals an entry that names the element by its
 * path.
 */
#include "Platform/Simulated/ElementOperations.h"
#include "Platform/Simulated/ElementPaths.h"
#include "Platform/Simulated/WindowEffects.h"

namespace Platform::Simulated {

namespace {

bool isPressable(const Node& node) {
    if (node.kind == NodeKind::menuItem || node.kind == NodeKind::menuBarItem ||
        node.kind == NodeKind::zoomButton)
        return true;
    static const QStringList roles{"AXButton",      "AXCheckBox",   "AXRadioButton",
                                   "AXPopUpButton", "AXMenuButton", "AXLink"};
    // A plain element is pressable when it has a press effect or a button-like role; windows and
    // applications never are.
    return node.kind == NodeKind::element && (node.press || roles.contains(node.role));
}

void journal(DesktopState& state, const char* event, NodeId id) {
    state.journalAppend({{"event", event}, {"element", pathOf(state, id)}});
}

}  // namespace

// Pressing runs the element's effect on its own window; menu items act on the focused window.
void pressElement(DesktopState& state, NodeId id) {
    const Node& node = *state.node(id);
    // The press is journaled before the enabled check, so a press on a disabled element is
    // recorded but has no effect.
    journal(state, "press", id);
    if (!node.enabled.value_or(true)) return;
    if (node.kind == NodeKind::zoomButton) {
        // The zoom button's parent is its window, so the button zooms that window whatever its
        // press field holds.
        toggleZoom(state, node.parent);
        return;
    }
    const QString effect = node.press.value_or("none");
    if (effect == "none") return;
    const bool menu = node.kind == NodeKind::menuItem || node.kind == NodeKind::menuBarItem;
    // The window is 0 when there is no focused window, or when the element sits in no window; the
    // effect gets it as it is.
    const NodeId window = menu ? state.apps.at(node.app).focusedWindow : state.windowOf(id);
    runPressEffect(state, effect, node.app, window);
}

AXError performAction(DesktopState& state, NodeId id, const QString& action) {
    const Node& node = *state.node(id);
    // With no attribute named, only a "*" fault that carries an error matches, so faults that only
    // supply values do not block actions.
    if (const Fault* fault = faultFor(state, node, QString())) return *fault->error;
    if (action == "AXRaise" && node.kind == NodeKind::window) {
        journal(state, "raise", id);
        raiseWindow(state, id);
        return AXError::success;
    }
    if (action == "AXPick" &&
        (node.kind == NodeKind::menuItem || node.kind == NodeKind::menuBarItem)) {
        journal(state, "pick", id);
        // Picking only journals; it runs no press effect.
        return AXError::success;
    }
    if (action == "AXPress" && isPressable(node)) {
        pressElement(state, id);
        return AXError::success;
    }
    return AXError::actionUnsupported;
}

}  // namespace Platform::Simulated
