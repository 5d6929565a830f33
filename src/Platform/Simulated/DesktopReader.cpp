/*
 * Turns desktop JSON into a DesktopState and validates it along the way. JsonPlace knows where
 * each value sits in the document. A failed check throws a Refusal that carries that place, and
 * readDesktop catches it once, so the first problem ends the read with "source: place: problem".
 * Sections are read in a fixed order: screens, permissions, the applications root, each
 * application, then finishApps, then frontmost and last the journal. finishApps needs every
 * application before it can number windows and pids and resolve window references, and frontmost
 * needs those pids. allowOnly refuses unknown keys at each level.
 */
#include "Platform/Simulated/DesktopReader.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <map>

#include "Platform/Simulated/ElementPaths.h"
#include "Platform/Simulated/FaultReader.h"
#include "Platform/Simulated/TreeReader.h"

namespace Platform::Simulated {

namespace {

// Without a screens key there is one default screen. An explicit empty array leaves no screens at
// all.
void readScreens(DesktopState& state, const JsonPlace& root) {
    if (!root.has("screens")) {
        state.screens = {Screen{{0, 0, 1440, 900}, {0, 0, 1440, 875}}};
        return;
    }
    const JsonPlace screens = root.field("screens");
    bool mainGiven = false;
    for (qsizetype i = 0; i < screens.array().size(); ++i) {
        const JsonPlace screen = screens.at(i);
        screen.allowOnly({"frame", "visibleFrame", "main"});
        if (!screen.has("frame")) screen.refuse("missing \"frame\"");
        Screen s;
        s.frame = screen.field("frame").screenRect();
        s.visibleFrame =
            screen.has("visibleFrame") ? screen.field("visibleFrame").screenRect() : s.frame;
        if (screen.optionalBoolean("main").value_or(false)) {
            if (mainGiven) screen.field("main").refuse("a second main screen");
            mainGiven = true;
            // The index is taken before push_back, so it is the position this screen is about to
            // get.
            state.mainScreen = state.screens.size();
        }
        state.screens.push_back(s);
    }
}

void readPermissions(DesktopState& state, const JsonPlace& root) {
    if (!root.has("permissions")) return;
    const JsonPlace permissions = root.field("permissions");
    permissions.allowOnly({"accessibility", "automation"});
    // A permissions object that leaves out accessibility means trusted.
    state.accessibilityTrusted = permissions.optionalBoolean("accessibility").value_or(true);
    if (!permissions.has("automation")) return;
    const JsonPlace automation = permissions.field("automation");
    // string() refuses a value that is not a string. The text must then match one of the four
    // answers exactly.
    state.automation = automation.string();
    static const QStringList answers{"granted", "denied", "ask-allow", "ask-deny"};
    if (!answers.contains(state.automation))
        automation.refuse("expected one of " + answers.join(", "));
}

void readBundlePath(App& app, const JsonPlace& place) {
    const QString path = place.string();
    const QStringList parts = path.split('/');
    // Example: "/Applications/Mail.app" is accepted, while "Applications/Mail.app", "/" and
    // "/Apps/../x.app" are refused.
    if (!path.startsWith('/') || path == "/")
        place.refuse(
            "expected a path from the applications root, such as \"/Applications/Mail.app\"");
    if (parts.contains("..") || parts.contains("."))
        place.refuse("\".\" and \"..\" are not allowed in a bundle path");
    app.bundlePath = path;
}

ActivationPolicy readPolicy(const JsonPlace& place) {
    const QString text = place.string();
    if (text == "regular") return ActivationPolicy::regular;
    if (text == "accessory") return ActivationPolicy::accessory;
    if (text == "prohibited") return ActivationPolicy::prohibited;
    // refuse does not return, so this function needs no value after it.
    place.refuse("expected regular, accessory or prohibited");
}

void readApp(DesktopState& state, const JsonPlace& place, WindowNumberPlaces& numbers,
             std::map<pid_t, QString>& pids) {
    place.allowOnly({"bundleIdentifier", "name", "bundlePath", "running", "pid", "activationPolicy",
                     "launchSeconds", "secondsUntilLaunched", "openFails", "hidden", "windows",
                     "mainWindow", "focusedWindow", "menuBar", "faults"});
    // The index is taken before emplace_back, so it is the new application's position. That
    // position ties its element, windows and menu bar to it.
    const int index = int(state.apps.size());
    App& app = state.apps.emplace_back();
    app.bundleIdentifier = place.optionalString("bundleIdentifier");
    if (app.bundleIdentifier &&
        (app.bundleIdentifier->trimmed().isEmpty() || app.bundleIdentifier->contains(':')))
        place.field("bundleIdentifier").refuse("expected a bundle identifier without \":\"");
    app.name = place.optionalString("name");
    // The U+0000 check applies only when there is a bundlePath, because only then are these texts
    // written into an Info.plist.
    if (place.has("bundlePath")) {
        readBundlePath(app, place.field("bundlePath"));
        // Both go into the bundle's Info.plist.
        for (const char* key : {"bundleIdentifier", "name"}) {
            if (place.optionalString(key).value_or(QString()).contains(QChar(0)))
                place.field(key).refuse("a bundle's Info.plist cannot hold U+0000");
        }
    }
    app.running = place.optionalBoolean("running").value_or(false);
    if (place.has("pid")) {
        const JsonPlace pid = place.field("pid");
        // A pid must lie in 1..maxPid. pids maps each pid taken so far to the place that took it,
        // so an error about a duplicate names both places.
        app.pid = pid_t(pid.integer(1, DesktopState::maxPid));
        if (pids.contains(*app.pid))
            pid.refuse(QString("duplicate pid %1 (also at %2)").arg(*app.pid).arg(pids[*app.pid]));
        pids[*app.pid] = pid.path();
    }
    if (place.has("activationPolicy"))
        app.activationPolicy = readPolicy(place.field("activationPolicy"));
    if (place.has("launchSeconds")) {
        const JsonPlace seconds = place.field("launchSeconds");
        // An explicit null clears launchSeconds, and a negative number is refused.
        app.launchSeconds = seconds.isNull() ? std::nullopt : std::optional(seconds.number());
        if (app.launchSeconds && *app.launchSeconds < 0) seconds.refuse("must not be negative");
    }
    // A running application has finished launching, unless it never does or is still on its way.
    app.finishedLaunching = !app.running || app.launchSeconds.has_value();
    if (place.has("secondsUntilLaunched")) {
        const JsonPlace left = place.field("secondsUntilLaunched");
        const double seconds = left.number();
        if (!app.running || seconds < 0)
            left.refuse("only a running application can still be launching, for 0 seconds or more");
        app.finishedLaunching = false;
        // secondsUntilLaunched overrides the line above. It is allowed only for a running app, and
        // the deadline is measured from the clock's current time, with 0 accepted.
        app.launchDeadline = deadlineAfter(clock()->now(), seconds);
    }
    app.openFails = place.optionalBoolean("openFails").value_or(false);
    app.hidden = place.optionalBoolean("hidden").value_or(false);

    // The application's own element is made before its windows and menu bar are read.
    Node& element = state.addNode(NodeKind::application, index, 0);
    element.role = "AXApplication";
    state.apps[index].element = element.id;
    if (place.has("windows")) {
        const JsonPlace windows = place.field("windows");
        for (qsizetype i = 0; i < windows.array().size(); ++i)
            readWindow(state, index, windows.at(i), numbers);
    }
    if (place.has("menuBar")) readMenuBar(state, index, place.field("menuBar"));
}

NodeId readWindowReference(const DesktopState& state, int app, const JsonPlace& place) {
    // null stands for no window and gives id 0. A number must name a window that belongs to this
    // same application.
    if (place.isNull()) return 0;
    const auto number = std::uint32_t(place.integer(1, DesktopState::maxWindowNumber));
    const NodeId window = state.windowWithNumber(number);
    if (!window || state.node(window)->app != app)
        place.refuse(QString("this application has no window %1").arg(number));
    return window;
}

// Window numbers, pids and window references once every application has been read.
void finishApps(DesktopState& state, const JsonPlace& apps) {
    // nextWindowNumber is first raised past the highest number given in the file. Only then are
    // numbers handed out to windows that have none (number 0), so those windows do not reuse a
    // given number.
    for (const auto& [id, node] : state.nodes) {
        if (node.window)
            state.nextWindowNumber =
                std::max(state.nextWindowNumber, std::uint64_t(node.window->number) + 1);
    }
    for (auto& [id, node] : state.nodes) {
        if (node.window && node.window->number == 0) node.window->number = state.takeWindowNumber();
    }
    for (const App& app : state.apps) {
        // The same is done for pids: nextPid passes every given pid before a running application
        // without a pid is assigned one.
        if (app.pid) state.nextPid = std::max(state.nextPid, qint64(*app.pid) + 1);
    }
    for (int i = 0; i < int(state.apps.size()); ++i) {
        App& app = state.apps[i];
        if (app.running && !app.pid) app.pid = state.takePid();
        const JsonPlace place = apps.at(i);
        const auto windows = state.windowsOf(i);
        const NodeId first = windows.empty() ? 0 : windows.front();
        // Without mainWindow or focusedWindow, each defaults to the first of windowsOf(i), or to 0
        // when the application has no windows.
        app.mainWindow = place.has("mainWindow")
                             ? readWindowReference(state, i, place.field("mainWindow"))
                             : first;
        app.focusedWindow = place.has("focusedWindow")
                                ? readWindowReference(state, i, place.field("focusedWindow"))
                                : first;
        if (place.has("faults")) app.faults = readFaults(state, i, place.field("faults"));
    }
}

void readFrontmost(DesktopState& state, const JsonPlace& root) {
    // An absent or null frontmost leaves the state's default.
    if (!root.has("frontmost") || root.field("frontmost").isNull()) return;
    const JsonPlace frontmost = root.field("frontmost");
    for (int i = 0; i < int(state.apps.size()); ++i) {
        const App& app = state.apps[i];
        // A string matches by bundle identifier and a number by pid. The first running match wins,
        // so a stopped application with the same identifier is skipped.
        const bool named =
            frontmost.value().isString()
                ? app.bundleIdentifier == frontmost.string()
                : frontmost.value().isDouble() && app.pid && double(*app.pid) == frontmost.number();
        if (named && app.running) {
            state.frontmost = i;
            return;
        }
    }
    // This is reached only when nothing matched. A value of the wrong type gets a type error, and
    // any other value named no running application.
    if (!frontmost.value().isString() && !frontmost.value().isDouble())
        frontmost.refuse("expected a bundle identifier, a pid or null");
    frontmost.refuse("no running application has this bundle identifier or pid");
}

void readJournal(DesktopState& state, const JsonPlace& root) {
    if (!root.has("journal")) return;
    const JsonPlace journal = root.field("journal");
    for (qsizetype i = 0; i < journal.array().size(); ++i) {
        const JsonPlace entry = journal.at(i);
        // Each entry needs an "event" that is a string, and string() is called here only for that
        // check. The entry is then kept whole, other keys included.
        if (!entry.has("event")) entry.refuse("missing \"event\"");
        entry.field("event").string();
        state.journal.append(entry.object());
    }
}

QString describeParseError(const QByteArray& text, const QJsonParseError& error) {
    const QByteArray before = text.left(error.offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(error.offset - (before.lastIndexOf('\n') + 1)) + 1;
    return QString("line %1, column %2: not valid JSON: %3")
        .arg(line)
        .arg(column)
        .arg(error.errorString());
}

}  // namespace

std::expected<DesktopState, QString> readDesktop(const QByteArray& text, const QString& sourceName,
                                                 const QString& baseFolder) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(sourceName + ": " + describeParseError(text, parseError));
    DesktopState state;
    try {
        // A document that is not an object still gets a root place, holding null, so its refusal
        // goes through the same catch.
        const JsonPlace root(document.isObject() ? QJsonValue(document.object()) : QJsonValue(),
                             QString());
        if (!document.isObject()) throw Refusal{"top level", "expected an object"};
        root.allowOnly(
            {"screens", "permissions", "applicationsRoot", "frontmost", "applications", "journal"});
        readScreens(state, root);
        readPermissions(state, root);
        // The text is kept as written so it can be saved again. The path is resolved against
        // baseFolder and cleaned: "apps" with baseFolder /s becomes /s/apps, and an absolute text
        // is kept.
        state.applicationsRootText = root.optionalString("applicationsRoot").value_or("apps");
        if (state.applicationsRootText.trimmed().isEmpty())
            root.field("applicationsRoot").refuse("expected a folder");
        state.applicationsRoot =
            QDir::cleanPath(QDir(baseFolder).absoluteFilePath(state.applicationsRootText));
        WindowNumberPlaces numbers;
        std::map<pid_t, QString> pids;
        if (root.has("applications")) {
            const JsonPlace apps = root.field("applications");
            for (qsizetype i = 0; i < apps.array().size(); ++i)
                readApp(state, apps.at(i), numbers, pids);
            // finishApps runs only when there is an applications key.
            finishApps(state, apps);
        }
        // frontmost is read after finishApps so it can match pids that were assigned there.
        readFrontmost(state, root);
        readJournal(state, root);
    } catch (const Refusal& refusal) {
        return std::unexpected(sourceName + ": " + refusal.place + ": " + refusal.problem);
    }
    return state;
}

}  // namespace Platform::Simulated
