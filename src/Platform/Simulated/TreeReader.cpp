/*
 * Builds an application's accessibility nodes from the desktop file: windows with their nested
 * elements, and a menu bar whose menus hold items and submenus. Each reader first rejects unknown
 * keys through allowOnly, then adds its node under a parent and fills its fields, recursing into
 * children or items. refuse reports each problem at the JSON place that caused it. Node ids are
 * copied out, and no node reference is used after a later addNode. Window numbers are checked
 * against the places already recorded in the caller's map.
 */
#include "Platform/Simulated/TreeReader.h"

#include <QStringList>

#include "Platform/Simulated/MenuShortcut.h"

namespace Platform::Simulated {

namespace {

std::optional<QString> readPress(const JsonPlace& place) {
    if (!place.has("press")) return std::nullopt;
    // press must be a string naming one of pressEffects; anything else is refused with the list of
    // allowed names.
    const QString press = place.field("press").string();
    if (!pressEffects().contains(press))
        place.field("press").refuse("expected one of " + pressEffects().join(", "));
    return press;
}

void readChild(DesktopState& state, int app, NodeId parent, const JsonPlace& place,
               bool& windowHasFocus) {
    place.allowOnly({"role", "subrole", "title", "description", "labelValue", "value", "enabled",
                     "focused", "press", "children"});
    // role is the one required key of an element.
    if (!place.has("role")) place.refuse("missing \"role\"");
    Node& child = state.addNode(NodeKind::element, app, parent);
    const NodeId id = child.id;
    child.role = place.field("role").string();
    child.subrole = place.optionalString("subrole");
    child.title = place.optionalString("title");
    child.description = place.optionalString("description");
    child.labelValue = place.optionalString("labelValue");
    child.value = place.optionalString("value");
    child.enabled = place.optionalBoolean("enabled");
    child.focused = place.optionalBoolean("focused");
    child.press = readPress(place);
    // windowHasFocus is shared by the whole window's tree, so a second focused element anywhere in
    // one window is refused, even in another branch. "focused": false doesn't count.
    if (child.focused.value_or(false)) {
        if (windowHasFocus) place.field("focused").refuse("a second focused element in one window");
        windowHasFocus = true;
    }
    if (!place.has("children")) return;
    const JsonPlace children = place.field("children");
    // Children go under this element's id, read depth first in file order.
    for (qsizetype i = 0; i < children.array().size(); ++i)
        readChild(state, app, id, children.at(i), windowHasFocus);
}

// Declared ahead because items and their submenus read each other recursively.
void readMenuItems(DesktopState& state, int app, NodeId menu, const JsonPlace& items);

void readMenuItem(DesktopState& state, int app, NodeId menu, const JsonPlace& place) {
    place.allowOnly({"title", "enabled", "shortcut", "items", "separator", "press"});
    Node& item = state.addNode(NodeKind::menuItem, app, menu);
    const NodeId id = item.id;
    item.role = "AXMenuItem";
    // Only "separator": true makes a separator; false or absent means an ordinary item.
    item.separator = place.optionalBoolean("separator").value_or(false);
    if (item.separator) {
        // Any key besides separator is refused, so {"separator": true, "title": "x"} fails.
        if (place.object().size() != 1) place.refuse("a separator takes no other keys");
        // Separators read back with an empty title and as disabled.
        item.title = QString();
        item.enabled = false;
        return;
    }
    if (!place.has("title")) place.refuse("missing \"title\"");
    item.title = place.field("title").string();
    item.enabled = place.optionalBoolean("enabled");
    item.press = readPress(place);
    if (place.has("shortcut")) {
        // parseShortcut checks the shortcut text; its error message is reported at the shortcut's
        // own place.
        auto shortcut = parseShortcut(place.field("shortcut").string());
        if (!shortcut) place.field("shortcut").refuse(shortcut.error());
        item.shortcut = *shortcut;
    }
    // items turns the entry into a submenu: an AXMenu node goes under the item, and the nested
    // items go under that menu.
    if (place.has("items")) {
        Node& submenu = state.addNode(NodeKind::menu, app, id);
        submenu.role = "AXMenu";
        submenu.title = QString();
        readMenuItems(state, app, submenu.id, place.field("items"));
    }
}

void readMenuItems(DesktopState& state, int app, NodeId menu, const JsonPlace& items) {
    for (qsizetype i = 0; i < items.array().size(); ++i)
        readMenuItem(state, app, menu, items.at(i));
}

}  // namespace

void readWindow(DesktopState& state, int app, const JsonPlace& place, WindowNumberPlaces& numbers) {
    place.allowOnly({"number", "title", "subrole", "frame", "minimized", "modal", "fullScreen",
                     "zoomButton", "unzoomedFrame", "children"});
    // Windows hang under the application's element node.
    Node& window = state.addNode(NodeKind::window, app, state.apps[app].element);
    const NodeId id = window.id;
    window.role = "AXWindow";
    window.title = place.optionalString("title").value_or(QString());
    // The title defaults to empty and the subrole to AXStandardWindow.
    window.subrole = place.optionalString("subrole").value_or("AXStandardWindow");
    WindowState w;
    if (place.has("number")) {
        const JsonPlace number = place.field("number");
        // integer bounds the number to 1..maxWindowNumber. Without a number key, the WindowState
        // default stays, which the header gives as 0.
        w.number = std::uint32_t(number.integer(1, DesktopState::maxWindowNumber));
        // A duplicate is refused naming the first place, e.g. "duplicate window number 7 (also at
        // ...)". Uniqueness covers every window read with the same map.
        if (numbers.contains(w.number))
            number.refuse(QString("duplicate window number %1 (also at %2)")
                              .arg(w.number)
                              .arg(numbers[w.number]));
        numbers[w.number] = number.path();
    }
    // Without frame, a window is 800 by 600 at the origin.
    w.frame = place.has("frame") ? place.field("frame").rect() : AXRect{{0, 0}, {800, 600}};
    w.minimized = place.optionalBoolean("minimized").value_or(false);
    w.modal = place.optionalBoolean("modal").value_or(false);
    w.fullScreen = place.optionalBoolean("fullScreen").value_or(false);
    if (place.has("unzoomedFrame")) w.unzoomedFrame = place.field("unzoomedFrame").rect();
    // zoomButton defaults to true, so a window gets a zoom button node unless the file says false.
    if (place.optionalBoolean("zoomButton").value_or(true))
        w.zoomButton = state.addZoomButton(app, id);
    // The state is written through a fresh lookup, because addZoomButton has added a node since
    // window was taken.
    state.node(id)->window = w;
    if (!place.has("children")) return;
    const JsonPlace children = place.field("children");
    // Focus is tracked per window, with a fresh flag for each.
    bool hasFocus = false;
    for (qsizetype i = 0; i < children.array().size(); ++i)
        readChild(state, app, id, children.at(i), hasFocus);
}

void readMenuBar(DesktopState& state, int app, const JsonPlace& place) {
    // The parent is set directly instead of being passed to addNode, as newWindow does for windows
    // it places itself. The application element's children are read elsewhere as its window order.
    Node& bar = state.addNode(NodeKind::menuBar, app, 0);
    bar.parent = state.apps[app].element;
    bar.role = "AXMenuBar";
    const NodeId barId = bar.id;
    state.apps[app].menuBar = barId;
    for (qsizetype i = 0; i < place.array().size(); ++i) {
        const JsonPlace menu = place.at(i);
        menu.allowOnly({"title", "enabled", "items"});
        if (!menu.has("title")) menu.refuse("missing \"title\"");
        Node& item = state.addNode(NodeKind::menuBarItem, app, barId);
        item.role = "AXMenuBarItem";
        item.title = menu.field("title").string();
        item.enabled = menu.optionalBoolean("enabled");
        const NodeId itemId = item.id;
        // Every top-level menu gets an empty AXMenu under its bar item, even when it has no items.
        Node& items = state.addNode(NodeKind::menu, app, itemId);
        items.role = "AXMenu";
        items.title = QString();
        const NodeId menuId = items.id;
        if (menu.has("items")) {
            const JsonPlace list = menu.field("items");
            for (qsizetype j = 0; j < list.array().size(); ++j)
                readMenuItem(state, app, menuId, list.at(j));
        }
    }
}

}  // namespace Platform::Simulated
