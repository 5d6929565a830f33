/*
 * Applies window and application changes to desktop state: minimizing, zooming, closing, creating
 * and raising windows, running named press effects, and activating applications. An application's
 * window order is its element's children list, with new and raised windows first. mainWindow and
 * focusedWindow move off a window when it is minimized or closed. Zoom keeps the frame it replaced
 * so a second toggle restores it, and activation journals an event.
 */
#include "Platform/Simulated/WindowEffects.h"

#include <algorithm>
#include <cmath>

namespace Platform::Simulated {

namespace {

void moveFocusAwayFrom(DesktopState& state, NodeId window) {
    App& app = state.apps.at(state.node(window)->app);
    // The replacement comes from firstVisibleWindow given this window. Main and focus move only if
    // they pointed at this window.
    const NodeId next = state.firstVisibleWindow(state.node(window)->app, window);
    if (app.mainWindow == window) app.mainWindow = next;
    if (app.focusedWindow == window) app.focusedWindow = next;
}

}  // namespace

std::optional<AXRect> usableAreaInAccessibilityCoordinates(const DesktopState& state) {
    const auto main = state.main();
    if (!main) return std::nullopt;
    // Accessibility y grows downward from the primary screen's top. With a primary 1080 high and a
    // visible frame at y 0, height 1055, y = 1080 - 0 - 1055 = 25.
    const double primaryHeight = state.screens.front().frame.height;
    const ScreenRect& usable = main->visibleFrame;
    const double y = primaryHeight - usable.y - usable.height;
    // Frames stay finite, so a saved desktop always loads again.
    if (!std::isfinite(y)) return std::nullopt;
    return AXRect{{usable.x, y}, {usable.width, usable.height}};
}

void setMinimized(DesktopState& state, NodeId window, bool minimized) {
    Node* w = state.node(window);
    // Setting the state the window already has does nothing; unminimizing leaves main and focus
    // where they are.
    if (!w || w->window->minimized == minimized) return;
    w->window->minimized = minimized;
    if (minimized) moveFocusAwayFrom(state, window);
}

void toggleZoom(DesktopState& state, NodeId window) {
    Node* w = state.node(window);
    // Zooming needs a main screen; without one nothing changes.
    const auto zoomed = usableAreaInAccessibilityCoordinates(state);
    if (!w || !zoomed) return;
    WindowState& ws = *w->window;
    // A frame exactly equal to the zoomed area counts as zoomed. It returns to unzoomedFrame if
    // one was kept, otherwise it stays, and the saved frame is cleared either way.
    if (ws.frame == *zoomed) {
        if (ws.unzoomedFrame) ws.frame = *ws.unzoomedFrame;
        ws.unzoomedFrame.reset();
        return;
    }
    // The current frame is saved so the next toggle can restore it.
    ws.unzoomedFrame = ws.frame;
    ws.frame = *zoomed;
}

void closeWindow(DesktopState& state, NodeId window) {
    if (!state.node(window)) return;
    // Focus moves before removal, while the window's node and application can still be looked up.
    moveFocusAwayFrom(state, window);
    state.removeSubtree(window);
}

NodeId newWindow(DesktopState& state, int app, NodeId nextTo) {
    QString title = "Untitled";
    // Picks the first free title. With "Untitled" and "Untitled 2" taken it gives "Untitled 3",
    // rechecking the windows on every try.
    for (int n = 2;; ++n) {
        const auto windows = state.windowsOf(app);
        const bool taken = std::any_of(windows.begin(), windows.end(),
                                       [&](NodeId id) { return state.node(id)->title == title; });
        if (!taken) break;
        title = QString("Untitled %1").arg(n);
    }
    WindowState ws;
    ws.number = state.takeWindowNumber();
    ws.frame = AXRect{{100, 100}, {800, 600}};
    // A window opened next to another takes that frame shifted 22 right and down, so 100,100
    // becomes 122,122. Otherwise it sits at 100,100, 800 by 600.
    if (const Node* near = state.node(nextTo)) {
        ws.frame = near->window->frame;
        ws.frame.origin.x += 22;
        ws.frame.origin.y += 22;
    }
    const NodeId appElement = state.apps.at(app).element;
    // Added with parent 0 and given its parent afterwards, then placed first in the application's
    // children by hand, so it leads the window order.
    Node& w = state.addNode(NodeKind::window, app, 0);
    w.parent = appElement;
    w.role = "AXWindow";
    w.title = title;
    w.subrole = "AXStandardWindow";
    const NodeId id = w.id;
    ws.zoomButton = state.addZoomButton(app, id);
    state.node(id)->window = ws;
    auto& order = state.node(appElement)->children;
    order.insert(order.begin(), id);
    state.apps[app].mainWindow = id;
    state.apps[app].focusedWindow = id;
    return id;
}

void raiseWindow(DesktopState& state, NodeId window) {
    const Node* w = state.node(window);
    if (!w) return;
    auto& order = state.node(state.apps.at(w->app).element)->children;
    // Erasing before inserting at the front keeps the window listed exactly once.
    std::erase(order, window);
    order.insert(order.begin(), window);
    state.apps[w->app].mainWindow = window;
    state.apps[w->app].focusedWindow = window;
}

void runPressEffect(DesktopState& state, const QString& effect, int app, NodeId window) {
    // newWindow checks its neighbour itself and needs no existing window, so it runs before the
    // existence check that the other effects need.
    if (effect == "newWindow") {
        newWindow(state, app, window);
        return;
    }
    if (!state.node(window)) return;
    if (effect == "closeWindow") closeWindow(state, window);
    if (effect == "minimizeWindow") setMinimized(state, window, true);
    if (effect == "zoomWindow") toggleZoom(state, window);
}

bool activate(DesktopState& state, int app) {
    App& a = state.apps.at(app);
    // An application that is not running or is prohibited gets false, and nothing changes or is
    // journaled.
    if (!a.running || a.activationPolicy == ActivationPolicy::prohibited) return false;
    state.frontmost = app;
    // Activation also unhides the application.
    a.hidden = false;
    QJsonObject entry{{"event", "activate"}};
    // A missing bundle identifier is journaled as JSON null.
    entry["bundleIdentifier"] = a.bundleIdentifier ? QJsonValue(*a.bundleIdentifier) : QJsonValue();
    state.journalAppend(entry);
    return true;
}

}  // namespace Platform::Simulated
