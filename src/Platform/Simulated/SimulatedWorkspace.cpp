/*
 * Implements the workspace over desktop state. Lookups run inside withState and yield application
 * indexes, which are wrapped into SimulatedRunningApplication objects only after withState has
 * returned. Opening compares the cleaned local path of a URL with each application's bundle URL in
 * file order. On a match it journals an "open" event, starts a launch if the application is not
 * running, and then activates it.
 */
#include "Platform/Simulated/SimulatedWorkspace.h"

#include <QDir>
#include <QUrl>

#include "Platform/Simulated/WindowEffects.h"

namespace Platform::Simulated {

namespace {

QString localPath(const QString& url) {
    // file: URLs become local paths and anything else is taken as a path. cleanPath then drops
    // trailing slashes and "." and ".." parts, so "/Apps/A.app/" and "/Apps/./A.app" both become
    // "/Apps/A.app".
    const QString path = url.startsWith("file:") ? QUrl(url).toLocalFile() : url;
    return QDir::cleanPath(path);
}

void startLaunch(DesktopState& state, App& app) {
    // The application keeps its pid only while appWithPid finds no application holding it;
    // otherwise a fresh pid is taken.
    if (!app.pid || state.appWithPid(*app.pid)) app.pid = state.takePid();
    app.running = true;
    app.finishedLaunching = false;
    app.launchDeadline.reset();
    if (!app.launchSeconds) return;  // never finishes
    app.launchDeadline = deadlineAfter(clock()->now(), *app.launchSeconds);
    state.advanceLaunches();
}

QString displayName(const App& app) {
    // A name made only of spaces counts as none; the fallback is the bundle identifier, then the
    // bundle path, then an empty string.
    if (app.name && !app.name->trimmed().isEmpty()) return *app.name;
    return app.bundleIdentifier.value_or(app.bundlePath.value_or(QString()));
}

}  // namespace

RunningApplicationRef SimulatedWorkspace::wrap(int app) const {
    return std::make_shared<SimulatedRunningApplication>(desktop_, app);
}

std::vector<RunningApplicationRef> SimulatedWorkspace::runningApplications() {
    // Only indexes leave withState; the wrapping below happens after the state call has returned.
    const auto running = desktop_->withState([](DesktopState& s) {
        std::vector<int> indexes;
        for (int i = 0; i < int(s.apps.size()); ++i)
            if (s.apps[i].running) indexes.push_back(i);
        return indexes;
    });
    std::vector<RunningApplicationRef> apps;
    for (int i : running) apps.push_back(wrap(i));
    return apps;
}

RunningApplicationRef SimulatedWorkspace::frontmostApplication() {
    const auto frontmost = desktop_->withState([](DesktopState& s) { return s.frontmost; });
    // With no frontmost application the answer is a null reference rather than an error.
    return frontmost ? wrap(*frontmost) : nullptr;
}

std::optional<QString> SimulatedWorkspace::urlForApplication(const QString& bundleIdentifier) {
    return desktop_->withState([&](DesktopState& s) -> std::optional<QString> {
        for (int i = 0; i < int(s.apps.size()); ++i) {
            // The first application in file order with this identifier and a bundle path wins; a
            // match without a path is skipped.
            if (s.apps[i].bundleIdentifier == bundleIdentifier && s.apps[i].bundlePath)
                return s.bundleUrl(i);
        }
        return std::nullopt;
    });
}

std::expected<RunningApplicationRef, QString> SimulatedWorkspace::openApplication(
    const QString& url) {
    const auto opened = desktop_->withState([&](DesktopState& s) -> std::expected<int, QString> {
        const QString path = localPath(url);
        for (int i = 0; i < int(s.apps.size()); ++i) {
            App& app = s.apps[i];
            // An empty path never matches, even an application whose bundle URL is empty.
            if (s.bundleUrl(i) != path || path.isEmpty()) continue;
            // A failing open is refused before anything is journaled, launched or activated.
            if (app.openFails)
                return std::unexpected(
                    QString("The application \"%1\" could not be launched.").arg(displayName(app)));
            QJsonObject entry{{"event", "open"}};
            entry["bundleIdentifier"] =
                app.bundleIdentifier ? QJsonValue(*app.bundleIdentifier) : QJsonValue();
            s.journalAppend(entry);
            if (!app.running) startLaunch(s, app);
            // Opening brings the application to the front, as the default open configuration does.
            activate(s, i);
            return i;
        }
        return std::unexpected(QString("The application at \"%1\" could not be found.").arg(url));
    });
    // The error message passes through unchanged; a success is wrapped outside withState.
    if (!opened) return std::unexpected(opened.error());
    return wrap(*opened);
}

QString SimulatedWorkspace::applicationsRoot() {
    return desktop_->withState([](DesktopState& s) { return s.applicationsRoot; });
}

}  // namespace Platform::Simulated
