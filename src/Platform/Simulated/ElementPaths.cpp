/*
 * Turns desktop nodes into the text paths used by faults, the journal and tests, and turns such
 * paths back into node ids, where 0 means no match. pathOf picks a form by node kind. It names
 * elements relative to their window through elementStep, which counts positions in the depth-first
 * order that windowDescendants gives. It names menu entries by the chain of titles up to the menu
 * bar. resolvePath reads the head before the first colon and walks the same structures in the same
 * order. When ownApp is given, a path that reaches another application's node yields 0.
 */
#include "Platform/Simulated/ElementPaths.h"

#include <QStringList>
#include <algorithm>

namespace Platform::Simulated {

namespace {

// Uses the bundle identifier when there is one. Otherwise the key is the pid, or "0" when the app
// has no pid either.
QString appKey(const DesktopState& state, int app) {
    const App& a = state.apps.at(app);
    if (a.bundleIdentifier) return *a.bundleIdentifier;
    return QString::number(a.pid.value_or(0));
}

// Bundle identifiers are tried across all apps first, so an app whose bundle identifier is "123"
// wins over an app with pid 123. A key is tried as a pid only when the whole key parses as an
// integer.
std::optional<int> appForKey(const DesktopState& state, const QString& key) {
    for (int i = 0; i < int(state.apps.size()); ++i) {
        if (state.apps[i].bundleIdentifier == key) return i;
    }
    bool isNumber = false;
    const int pid = key.toInt(&isNumber);
    for (int i = 0; isNumber && i < int(state.apps.size()); ++i) {
        if (state.apps[i].pid == pid) return i;
    }
    return std::nullopt;
}

// A missing title compares as empty text.
bool isButtonTitled(const Node& node, const QString& title) {
    return node.role == "AXButton" && node.title.value_or("") == title;
}

// A button by title only when no other button of its window has that title: the path names
// the first one.
QString elementStep(const DesktopState& state, const Node& element) {
    // Same-titled buttons are counted over the whole window. So if a second button has the same
    // title, both buttons fall back to an index step.
    const auto inside = windowDescendants(state, state.windowOf(element.id));
    const QString title = element.title.value_or("");
    if (element.role == "AXButton" && !title.trimmed().isEmpty() &&
        std::count_if(inside.begin(), inside.end(),
                      [&](NodeId id) { return isButtonTitled(*state.node(id), title); }) == 1)
        return "button:" + title;
    // The index is the element's position in windowDescendants order, counting only text elements
    // when the element is a text element. With descendants [button, text A, group, text B], text B
    // is text:1 and the group is element:2.
    int index = 0;
    const bool text = isTextRole(element.role);
    for (NodeId id : inside) {
        if (id == element.id) break;
        if (!text || isTextRole(state.node(id)->role)) ++index;
    }
    return (text ? "text:" : "element:") + QString::number(index);
}

// Steps mirror elementStep. A button step returns the first button with that title, and an index
// step counts along windowDescendants, skipping non-text nodes for text steps. A step without a
// colon, or with a negative or non-numeric index, yields 0.
NodeId resolveInWindow(const DesktopState& state, NodeId window, const QString& step) {
    const Node* w = state.node(window);
    if (step == "zoomButton") return w->window->zoomButton;
    const int colon = step.indexOf(':');
    if (colon < 0) return 0;
    const QString kind = step.left(colon), rest = step.mid(colon + 1);
    const auto inside = windowDescendants(state, window);
    if (kind == "button") {
        for (NodeId id : inside)
            if (isButtonTitled(*state.node(id), rest)) return id;
        return 0;
    }
    bool isNumber = false;
    const int index = rest.toInt(&isNumber);
    if (!isNumber || index < 0) return 0;
    int seen = 0;
    for (NodeId id : inside) {
        if (kind == "text" && !isTextRole(state.node(id)->role)) continue;
        // The kind is checked inside the loop, so an unknown kind returns 0 at the first
        // descendant it reaches.
        if (kind != "text" && kind != "element") return 0;
        if (seen++ == index) return id;
    }
    return 0;
}

// Titles may hold "/", so each level tries every child whose title starts the rest.
NodeId resolveMenu(const DesktopState& state, const std::vector<NodeId>& items,
                   const QString& rest) {
    // An exact title match wins at once; a title followed by "/" that begins the rest is descended
    // into. A failed descent moves on to later siblings. With siblings "A" then "A/B", and a "B"
    // under "A", the path "A/B" resolves to the "B" under "A"; without that "B", it resolves to
    // the sibling "A/B".
    for (NodeId id : items) {
        const QString title = state.node(id)->title.value_or("");
        if (rest == title) return id;
        if (rest.startsWith(title + "/")) {
            const NodeId found =
                resolveMenu(state, submenuItems(state, id), rest.mid(title.size() + 1));
            if (found) return found;
        }
    }
    return 0;
}

}  // namespace

// Uses an explicit stack with children pushed in reverse, so the first child pops first. This
// gives pre-order with siblings in their stored order. The window itself is not included, and an
// unknown window gives an empty list.
std::vector<NodeId> windowDescendants(const DesktopState& state, NodeId window) {
    std::vector<NodeId> result;
    const Node* w = state.node(window);
    if (!w) return result;
    std::vector<NodeId> pending(w->children.rbegin(), w->children.rend());
    while (!pending.empty()) {
        const NodeId id = pending.back();
        pending.pop_back();
        result.push_back(id);
        const Node* n = state.node(id);
        pending.insert(pending.end(), n->children.rbegin(), n->children.rend());
    }
    return result;
}

// An item opens a menu only when it has exactly one child; that child is taken as the menu, and
// the menu's children are its items.
std::vector<NodeId> submenuItems(const DesktopState& state, NodeId item) {
    const Node* n = state.node(item);
    if (!n || n->children.size() != 1) return {};
    const Node* menu = state.node(n->children.front());
    return menu ? menu->children : std::vector<NodeId>{};
}

QString pathOf(const DesktopState& state, NodeId id) {
    const Node* n = state.node(id);
    if (!n) return {};
    switch (n->kind) {
        case NodeKind::application:
            return "app:" + appKey(state, n->app);
        case NodeKind::window:
            return "window:" + QString::number(n->window->number);
        case NodeKind::zoomButton:
            return pathOf(state, n->parent) + "/zoomButton";
        case NodeKind::element:
            // Element steps depend on position among the window's descendants. Adding or removing
            // an earlier element changes the path of later ones.
            return pathOf(state, state.windowOf(id)) + "/" + elementStep(state, *n);
        case NodeKind::menuBar:
            return "menubar:" + appKey(state, n->app);
        case NodeKind::menuBarItem:
        case NodeKind::menuItem:
        case NodeKind::menu: {
            QStringList titles;
            // Walks up to the menu bar, collecting the titles of bar items and menu items and
            // skipping the menu nodes between them. An item "Open" in the menu of bar item "File"
            // becomes "menu:<key>:File/Open".
            for (const Node* up = n; up && up->kind != NodeKind::menuBar;
                 up = state.node(up->parent)) {
                if (up->kind != NodeKind::menu) titles.prepend(up->title.value_or(""));
            }
            return "menu:" + appKey(state, n->app) + ":" + titles.join('/');
        }
    }
    return {};
}

NodeId resolvePath(const DesktopState& state, const QString& path, std::optional<int> ownApp) {
    const int colon = path.indexOf(':');
    // A path without a colon is its own head. Only "app" and "menubar" accept that form, and they
    // then resolve to ownApp's node.
    const QString head = colon < 0 ? path : path.left(colon);
    const QString rest = colon < 0 ? QString() : path.mid(colon + 1);
    std::optional<int> app = ownApp;

    if (head == "app" || head == "menubar") {
        if (colon >= 0) app = appForKey(state, rest);
        if (!app || (ownApp && app != ownApp)) return 0;
        return head == "app" ? state.apps[*app].element : state.apps[*app].menuBar;
    }
    if (head == "window" && colon >= 0) {
        const int slash = rest.indexOf('/');
        bool isNumber = false;
        // The window number is everything before the first slash; the remainder is one step inside
        // that window.
        const uint number = (slash < 0 ? rest : rest.left(slash)).toUInt(&isNumber);
        const NodeId window = isNumber ? state.windowWithNumber(number) : 0;
        if (!window || (ownApp && state.node(window)->app != *ownApp)) return 0;
        return slash < 0 ? window : resolveInWindow(state, window, rest.mid(slash + 1));
    }
    if (head == "menu" && colon >= 0) {
        QString titles = rest;
        // For its own app, a menu path may leave out the key: a leading "<bundle identifier>:" is
        // stripped when present, and otherwise the whole rest is titles. Without ownApp, a key
        // before a second colon is required.
        if (ownApp) {
            const auto& own = state.apps[*ownApp].bundleIdentifier;
            if (own && titles.startsWith(*own + ":")) titles = titles.mid(own->size() + 1);
        } else {
            const int second = rest.indexOf(':');
            if (second < 0) return 0;
            app = appForKey(state, rest.left(second));
            titles = rest.mid(second + 1);
        }
        if (!app) return 0;
        const Node* bar = state.node(state.apps[*app].menuBar);
        return bar ? resolveMenu(state, bar->children, titles) : 0;
    }
    return 0;
}

}  // namespace Platform::Simulated
