/*
 * Turns a DesktopState into the JSON object of a desktop file. writeDesktop walks the screens,
 * then builds each application through appJson. appJson nests the windows, their element trees,
 * the menu bar with its menus and items, and the faults that still apply. Windows and the
 * frontmost application are referenced by window number, bundle identifier or pid, never by node
 * id. Most optional keys are written only when set, so a save writes back what was given. The
 * platform clock turns a pending launch deadline into seconds left, and only the newest journal
 * entries are kept.
 */
#include "Platform/Simulated/DesktopWriter.h"

#include <algorithm>
#include <chrono>

#include "Platform/Simulated/ElementPaths.h"

namespace Platform::Simulated {

namespace {

QJsonArray rectJson(const AXRect& r) {
    // Rects are written as four-number arrays: x, y, width, height.
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

QJsonArray rectJson(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

void putText(QJsonObject& o, const char* key, const std::optional<QString>& text) {
    // An empty optional leaves the key out rather than writing null or an empty string.
    if (text) o[key] = *text;
}

// Recurses through the element tree, nesting each node's children under "children"; a node without
// children gets no such key.
QJsonObject childJson(const DesktopState& state, const Node& node) {
    QJsonObject o{{"role", node.role}};
    putText(o, "subrole", node.subrole);
    putText(o, "title", node.title);
    putText(o, "description", node.description);
    putText(o, "labelValue", node.labelValue);
    putText(o, "value", node.value);
    if (node.enabled) o["enabled"] = *node.enabled;
    if (node.focused) o["focused"] = *node.focused;
    putText(o, "press", node.press);
    if (!node.children.empty()) {
        QJsonArray children;
        for (NodeId id : node.children) children.append(childJson(state, *state.node(id)));
        o["children"] = children;
    }
    return o;
}

QJsonObject windowJson(const DesktopState& state, const Node& node) {
    const WindowState& w = *node.window;
    // These five keys are always written; a missing title or subrole comes out as an empty string.
    QJsonObject o{{"number", qint64(w.number)},
                  {"title", node.title.value_or("")},
                  {"subrole", node.subrole.value_or("")},
                  {"frame", rectJson(w.frame)},
                  {"minimized", w.minimized}};
    // modal and fullScreen are written only when true.
    if (w.modal) o["modal"] = true;
    if (w.fullScreen) o["fullScreen"] = true;
    // Only the lack of a zoom button is written, as false. The button itself is never written as a
    // child, since it is not among the window's children.
    if (!w.zoomButton) o["zoomButton"] = false;
    if (w.unzoomedFrame) o["unzoomedFrame"] = rectJson(*w.unzoomedFrame);
    if (!node.children.empty()) {
        QJsonArray children;
        for (NodeId id : node.children) children.append(childJson(state, *state.node(id)));
        o["children"] = children;
    }
    return o;
}

// An item that has a submenu holds it as its first child node. The submenu's items go straight
// under "items", so the menu node gets no object of its own.
QJsonArray menuItemsJson(const DesktopState& state, const Node& menu) {
    QJsonArray items;
    for (NodeId id : menu.children) {
        const Node& item = *state.node(id);
        if (item.separator) {
            // A separator keeps only this flag; its title, press and other fields are not written.
            items.append(QJsonObject{{"separator", true}});
            continue;
        }
        QJsonObject o{{"title", item.title.value_or("")}};
        if (item.enabled) o["enabled"] = *item.enabled;
        // Only the text as written is saved; the parsed key code and modifiers are not.
        if (item.shortcut) o["shortcut"] = item.shortcut->text;
        putText(o, "press", item.press);
        if (!item.children.empty())
            o["items"] = menuItemsJson(state, *state.node(item.children.front()));
        items.append(o);
    }
    return items;
}

QJsonArray menuBarJson(const DesktopState& state, const Node& bar) {
    QJsonArray menus;
    for (NodeId id : bar.children) {
        const Node& item = *state.node(id);
        QJsonObject o{{"title", item.title.value_or("")}};
        if (item.enabled) o["enabled"] = *item.enabled;
        // Each menu-bar item's first child is its menu, whose items go straight under "items".
        o["items"] = menuItemsJson(state, *state.node(item.children.front()));
        menus.append(o);
    }
    return menus;
}

QJsonObject faultJson(const Fault& fault) {
    QJsonObject o{{"element", fault.element}};
    if (fault.attribute) o["attribute"] = *fault.attribute;
    // The error is stored as its integer value.
    if (fault.error) o["error"] = qint64(*fault.error);
    if (fault.value) o["value"] = *fault.value;
    if (fault.windowNumberUnreadable) o["windowNumber"] = "unreadable";
    return o;
}

// A fault whose element has gone (a closed window) does nothing any more, and its path would
// name nothing, or another element, when the file is loaded again.
bool stillNamesItsElement(const DesktopState& state, int app, const Fault& fault) {
    // A fault for every element is always kept. Any other fault is kept only when its written path
    // still leads, in this application, to the node it was set on.
    return fault.everyElement || resolvePath(state, fault.element, app) == fault.node;
}

QJsonValue windowReference(const DesktopState& state, NodeId id) {
    const Node* w = state.node(id);
    // Windows are referenced by number; an id without a node, such as 0 for none, is written as
    // null.
    return w ? QJsonValue(qint64(w->window->number)) : QJsonValue();
}

QString policyText(ActivationPolicy policy) {
    switch (policy) {
        case ActivationPolicy::regular:
            return "regular";
        case ActivationPolicy::accessory:
            return "accessory";
        case ActivationPolicy::prohibited:
            return "prohibited";
    }
    // Reached only by a value outside the three listed policies, which gives an empty string.
    return {};
}

QJsonObject appJson(const DesktopState& state, int index) {
    const App& app = state.apps[index];
    QJsonObject o;
    putText(o, "bundleIdentifier", app.bundleIdentifier);
    putText(o, "name", app.name);
    putText(o, "bundlePath", app.bundlePath);
    o["running"] = app.running;
    // An application that is not running still writes the pid it will get when opened.
    if (app.pid) o["pid"] = qint64(*app.pid);
    if (app.activationPolicy != ActivationPolicy::regular)
        o["activationPolicy"] = policyText(app.activationPolicy);
    // null means the application never finishes launching; 0 is left out; any other value is
    // written as it is.
    if (!app.launchSeconds)
        o["launchSeconds"] = QJsonValue();
    else if (*app.launchSeconds != 0)
        o["launchSeconds"] = *app.launchSeconds;
    // Only a running application that is still launching and has a deadline writes its time left.
    if (app.running && !app.finishedLaunching && app.launchDeadline) {
        // A launch past what the clock can count stays so: the saved time loads back as never.
        const auto left = *app.launchDeadline == Clock::Duration::max()
                              ? Clock::Duration::max()
                              : std::max(Clock::Duration(0), *app.launchDeadline - clock()->now());
        o["secondsUntilLaunched"] = std::chrono::duration<double>(left).count();
    }
    if (app.openFails) o["openFails"] = true;
    if (app.hidden) o["hidden"] = true;
    QJsonArray windows;
    for (NodeId id : state.windowsOf(index)) windows.append(windowJson(state, *state.node(id)));
    // "windows" is always written, even when empty, in the application node's child order.
    o["windows"] = windows;
    o["mainWindow"] = windowReference(state, app.mainWindow);
    o["focusedWindow"] = windowReference(state, app.focusedWindow);
    // The menu bar is written only when its id has a node.
    if (const Node* bar = state.node(app.menuBar)) o["menuBar"] = menuBarJson(state, *bar);
    QJsonArray faults;
    for (const Fault& fault : app.faults)
        if (stillNamesItsElement(state, index, fault)) faults.append(faultJson(fault));
    // An empty list leaves the key out.
    if (!faults.isEmpty()) o["faults"] = faults;
    return o;
}

QJsonArray newestEntries(const QJsonArray& journal) {
    QJsonArray kept;
    // With 10250 entries and a cap of 10000, this starts at 250 and keeps entries 250 to 10249;
    // shorter journals start at 0 and are kept whole.
    for (qsizetype i = std::max<qsizetype>(0, journal.size() - maxJournalEntries);
         i < journal.size(); ++i)
        kept.append(journal[i]);
    return kept;
}

}  // namespace

QJsonObject writeDesktop(const DesktopState& state, const QString& applicationsRootText) {
    QJsonArray screens;
    for (std::size_t i = 0; i < state.screens.size(); ++i) {
        QJsonObject screen{{"frame", rectJson(state.screens[i].frame)},
                           {"visibleFrame", rectJson(state.screens[i].visibleFrame)}};
        // Screen 0 needs no flag, so the flag is written only when the main screen is another one.
        if (i == state.mainScreen && i != 0) screen["main"] = true;
        screens.append(screen);
    }
    QJsonArray apps;
    for (int i = 0; i < int(state.apps.size()); ++i) apps.append(appJson(state, i));
    QJsonValue frontmost;
    if (state.frontmost) {
        const App& app = state.apps[*state.frontmost];
        // The bundle identifier names the first running application that has it.
        bool earlierTwin = false;
        for (int i = 0; i < *state.frontmost; ++i)
            earlierTwin = earlierTwin || (state.apps[i].running &&
                                          state.apps[i].bundleIdentifier == app.bundleIdentifier);
        // The bundle identifier is used when it is set and no running application before this one
        // shares it; otherwise the pid is used, or 0 when missing. For example, with running twins
        // at indexes 0 and 2, a frontmost 2 is written as its pid.
        frontmost = app.bundleIdentifier && !earlierTwin ? QJsonValue(*app.bundleIdentifier)
                                                         : QJsonValue(qint64(app.pid.value_or(0)));
    }
    // frontmost stays null when no application is frontmost, and the root is written as it was
    // given, not in its absolute form.
    return QJsonObject{
        {"screens", screens},
        {"permissions", QJsonObject{{"accessibility", state.accessibilityTrusted},
                                    {"automation", state.automation}}},
        {"applicationsRoot", applicationsRootText},
        {"frontmost", frontmost},
        {"applications", apps},
        {"journal", newestEntries(state.journal)},
    };
}

}  // namespace Platform::Simulated
