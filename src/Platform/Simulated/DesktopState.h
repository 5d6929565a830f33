#pragma once

#include <sys/types.h>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Clock/Clock.h"
#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Screen/Screen.h"
#include "Platform/Simulated/CallCounts.h"
#include "Platform/Workspace/Workspace.h"

// The simulated desktop's data: plain values, no locking. Desktop guards one DesktopState with
// its mutex; everything that works on the state takes it by reference under that lock.
namespace Platform::Simulated {

using NodeId = std::uint64_t;

enum class NodeKind {
    application,
    window,
    element,
    zoomButton,
    menuBar,
    menuBarItem,
    menu,
    menuItem
};

// A menu item's key equivalent, parsed from text such as "cmd+shift+n".
struct Shortcut {
    QString text;  // as written
    std::uint16_t keyCode = 0;
    EventFlags modifiers = 0;  // command, shift, option, control masks
    QString keyCharacter;      // the unshifted character of the key; empty for named keys
};

struct WindowState {
    std::uint32_t number = 0;
    AXRect frame;
    bool minimized = false;
    bool modal = false;
    bool fullScreen = false;
    // The frame to go back to when the zoom button is pressed on a zoomed window.
    std::optional<AXRect> unzoomedFrame;
    NodeId zoomButton = 0;
};

// One element of some application's tree. Keys that a desktop file may leave out stay empty
// optionals, so a save writes back exactly what was given.
struct Node {
    NodeId id = 0;
    NodeKind kind = NodeKind::element;
    int app = -1;  // index into DesktopState::apps
    NodeId parent = 0;
    std::vector<NodeId> children;
    QString role;
    std::optional<QString> subrole, title, description, labelValue, value;
    std::optional<bool> enabled, focused;
    std::optional<QString> press;
    std::optional<Shortcut> shortcut;
    bool separator = false;
    std::optional<WindowState> window;
};

struct Fault {
    QString element;  // as written
    bool everyElement = false;
    NodeId node = 0;
    std::optional<QString> attribute;  // a name or "*"
    std::optional<AXError> error;
    std::optional<QJsonValue> value;
    bool windowNumberUnreadable = false;
};

struct App {
    std::optional<QString> bundleIdentifier, name, bundlePath;
    bool running = false;
    // The pid while running; for an application that is not running, the pid it gets when opened.
    std::optional<pid_t> pid;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    std::optional<double> launchSeconds = 0.0;  // nothing: never finishes launching
    bool finishedLaunching = true;
    std::optional<Clock::Duration> launchDeadline;  // while launching with a finite time
    bool openFails = false;
    bool hidden = false;
    NodeId element = 0;  // the application node; its children are the windows, in order
    NodeId mainWindow = 0, focusedWindow = 0;
    NodeId menuBar = 0;
    std::vector<Fault> faults;
};

struct DesktopState {
    std::vector<Screen> screens;  // the first is the primary screen
    std::size_t mainScreen = 0;   // index of the screen that holds the active window
    bool accessibilityTrusted = true;
    QString automation = "granted";
    QString applicationsRootText;  // as written in the file
    QString applicationsRoot;      // absolute
    std::optional<int> frontmost;  // index into apps
    std::vector<App> apps;
    std::map<NodeId, Node> nodes;
    QJsonArray journal;
    CallCounts counts;
    std::map<pid_t, NodeId> deadProcessElements;
    NodeId nextNode = 16;
    qint64 nextPid = 1000;               // where the search for a free pid starts; wider than a pid
    std::uint64_t nextWindowNumber = 1;  // where the search for a free number starts

    static constexpr NodeId systemWideId = 1;
    // Window numbers are the platform's unsigned 32-bit ones, from 1.
    static constexpr std::uint32_t maxWindowNumber = 4'294'967'295;
    // Pids are whole numbers from 1 that a pid_t holds.
    static constexpr qint64 maxPid = std::numeric_limits<pid_t>::max();

    Node* node(NodeId id);
    const Node* node(NodeId id) const;
    Node& addNode(NodeKind kind, int app, NodeId parent);
    // A window's zoom button: its parent is the window, but it is not among the window's
    // children.
    NodeId addZoomButton(int app, NodeId window);
    void removeSubtree(NodeId id);

    // Windows of an application in its order.
    std::vector<NodeId> windowsOf(int app) const;
    // The window a node belongs to (itself for a window); 0 when none.
    NodeId windowOf(NodeId id) const;
    std::optional<int> appWithPid(pid_t pid) const;
    // The next pid that no application holds (running or not, as a saved file may not repeat
    // one), going on from 1 after maxPid.
    pid_t takePid();
    NodeId windowWithNumber(std::uint32_t number) const;
    // The next window number that no window has, going on from 1 after maxWindowNumber.
    std::uint32_t takeWindowNumber();
    // The location of an application's bundle, absolute; empty without bundlePath.
    QString bundleUrl(int app) const;

    // Finishes the launches whose time has come on the platform clock (journals "launched").
    void advanceLaunches();
    void journalAppend(QJsonObject entry);
    // The main screen; nothing without screens.
    std::optional<Screen> main() const;
    // The first window that is not minimized, other than the one given; 0 when none.
    NodeId firstVisibleWindow(int app, NodeId except) const;
};

bool isTextRole(const QString& role);

}  // namespace Platform::Simulated
