/*
 * Implements the lookups, creation, removal and numbering helpers of the simulated desktop's
 * state. Nodes live in a map keyed by id, and each node holds its parent id and an ordered list of
 * child ids. addNode links a new node into its parent, and removeSubtree unlinks a whole branch
 * and erases it. Fresh window numbers and pids come from wrapping counters that skip values
 * already in use. advanceLaunches reads the platform clock, moves launching applications whose
 * time has come to finished, and journals each one.
 */
#include "Platform/Simulated/DesktopState.h"

#include <QDir>
#include <algorithm>

namespace Platform::Simulated {

// These roles let elementAttribute answer AXValue with an empty string even when the file gave no
// value.
bool isTextRole(const QString& role) {
    return role == "AXTextArea" || role == "AXTextField" || role == "AXComboBox";
}

Node* DesktopState::node(NodeId id) {
    const auto it = nodes.find(id);
    // The pointer stays valid across later insertions into the std::map, but erasing that id
    // invalidates it.
    return it == nodes.end() ? nullptr : &it->second;
}

const Node* DesktopState::node(NodeId id) const {
    const auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : &it->second;
}

Node& DesktopState::addNode(NodeKind kind, int app, NodeId parent) {
    // Ids only grow from nextNode, which starts at 16, so a removed id is never handed out again
    // and fixed ids such as systemWideId stay clear.
    const NodeId id = nextNode++;
    Node& made = nodes[id];
    made.id = id;
    made.kind = kind;
    made.app = app;
    made.parent = parent;
    // A parent of 0, or one with no node, leaves the new node unlinked; otherwise it becomes the
    // last child, which sets window order under an application node.
    if (Node* owner = node(parent)) owner->children.push_back(id);
    return made;
}

NodeId DesktopState::addZoomButton(int app, NodeId window) {
    // Made with parent 0 so addNode does not append it to the window's children, then pointed at
    // the window: AXChildren of the window leaves it out while its AXParent names the window.
    Node& zoom = addNode(NodeKind::zoomButton, app, 0);
    zoom.parent = window;
    zoom.role = "AXButton";
    zoom.subrole = "AXZoomButton";
    return zoom.id;
}

void DesktopState::removeSubtree(NodeId id) {
    Node* gone = node(id);
    if (!gone) return;
    // Only the top node is unlinked from its parent; the descendants' parents are erased along
    // with them.
    if (Node* owner = node(gone->parent)) std::erase(owner->children, id);
    // The depth-first walk uses an explicit stack, so a deep tree does not recurse.
    std::vector<NodeId> pending{id};
    while (!pending.empty()) {
        const NodeId next = pending.back();
        pending.pop_back();
        if (const Node* n = node(next)) {
            pending.insert(pending.end(), n->children.begin(), n->children.end());
            // Zoom buttons are not among the children, so without this they would stay in the map.
            if (n->window && n->window->zoomButton) pending.push_back(n->window->zoomButton);
        }
        nodes.erase(next);
    }
}

std::vector<NodeId> DesktopState::windowsOf(int app) const {
    // at() throws std::out_of_range for a bad index; an application whose element node is gone has
    // no windows.
    const Node* element = node(apps.at(app).element);
    return element ? element->children : std::vector<NodeId>{};
}

NodeId DesktopState::windowOf(NodeId id) const {
    // Walks up the parent links; for example, a button in a group in window 20 gives 20, and a
    // menu item gives 0.
    for (const Node* n = node(id); n; n = node(n->parent)) {
        if (n->kind == NodeKind::window) return n->id;
    }
    return 0;
}

std::optional<int> DesktopState::appWithPid(pid_t pid) const {
    // Only running applications match; one that is not running keeps its pid but is not found
    // here.
    for (int i = 0; i < int(apps.size()); ++i) {
        if (apps[i].running && apps[i].pid == pid) return i;
    }
    return std::nullopt;
}

NodeId DesktopState::windowWithNumber(std::uint32_t number) const {
    for (const auto& [id, n] : nodes) {
        if (n.window && n.window->number == number) return id;
    }
    return 0;
}

std::uint32_t DesktopState::takeWindowNumber() {
    // Ends: a desktop never holds anywhere near maxWindowNumber windows.
    for (;;) {
        // The counter is 64-bit, so stepping past 4294967295 does not overflow before it wraps to
        // 1.
        if (nextWindowNumber > maxWindowNumber) nextWindowNumber = 1;
        const auto number = std::uint32_t(nextWindowNumber++);
        // Numbers already held are skipped; with windows 1 and 2 and the counter at 1, this
        // returns 3 and leaves the counter at 4.
        if (!windowWithNumber(number)) return number;
    }
}

pid_t DesktopState::takePid() {
    // Ends: a desktop never holds anywhere near maxPid applications.
    for (;;) {
        // nextPid is a qint64, so stepping past maxPid cannot overflow a pid_t before it wraps.
        if (nextPid > maxPid) nextPid = 1;
        const auto pid = pid_t(nextPid++);
        if (std::ranges::none_of(apps, [pid](const App& app) { return app.pid == pid; }))
            return pid;
    }
}

QString DesktopState::bundleUrl(int app) const {
    const auto& path = apps.at(app).bundlePath;
    if (!path) return {};
    // cleanPath removes doubled slashes and "." and ".." parts; a root "/Apps" and a path
    // "Tools/../Editor.app" give "/Apps/Editor.app".
    return QDir::cleanPath(applicationsRoot + "/" + *path);
}

void DesktopState::advanceLaunches() {
    const auto now = clock()->now();
    for (auto& app : apps) {
        // Skips applications that are not running, have already finished, or have no deadline
        // because they never finish.
        if (!app.running || app.finishedLaunching || !app.launchDeadline) continue;
        // Reaching the deadline exactly counts as finished.
        if (now < *app.launchDeadline) continue;
        app.finishedLaunching = true;
        app.launchDeadline.reset();
        // A missing pid is journaled as 0 and a missing bundle identifier as null.
        QJsonObject entry{{"event", "launched"}, {"pid", qint64(app.pid.value_or(0))}};
        entry["bundleIdentifier"] =
            app.bundleIdentifier ? QJsonValue(*app.bundleIdentifier) : QJsonValue();
        journalAppend(entry);
    }
}

void DesktopState::journalAppend(QJsonObject entry) {
    journal.append(entry);
}

std::optional<Screen> DesktopState::main() const {
    // Covers an empty screen list as well as an index past its end.
    if (mainScreen >= screens.size()) return std::nullopt;
    return screens[mainScreen];
}

NodeId DesktopState::firstVisibleWindow(int app, NodeId except) const {
    for (NodeId id : windowsOf(app)) {
        const Node* window = node(id);
        if (id != except && window && !window->window->minimized) return id;
    }
    return 0;
}

}  // namespace Platform::Simulated
