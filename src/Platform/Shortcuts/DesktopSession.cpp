/*
 * Picks, loads and installs the simulated desktop one command runs against, and keeps it so that
 * reset() and save() act on the installed instance. The user's copy is made from the built-in
 * desktop and written to disk the first time it is missing. Any other path is loaded and throws
 * UsageError when it cannot be read. Installing is global, so the destructor puts the shared empty
 * desktop back, but only when this session installed one.
 */
#include "Platform/Shortcuts/DesktopSession.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Shortcuts/ValueForms.h"
#include "Platform/Simulated/Desktop.h"

namespace Platform::Shortcuts {

namespace {

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The folder is made first because the built-in desktop takes its applications root from it, and
// the result is saved at once so the file exists before it is installed.
std::shared_ptr<Simulated::Desktop> builtInFor(const QString& path) {
    if (!QDir().mkpath(folderOf(path)))
        throw UsageError{QStringLiteral("cannot create the folder of %1").arg(path)};
    auto desktop = Simulated::Desktop::builtIn(folderOf(path));
    if (!desktop) throw UsageError{desktop.error()};
    if (auto saved = (*desktop)->save(path); !saved) throw UsageError{saved.error()};
    return *desktop;
}

}  // namespace

DesktopSession::DesktopSession(QString path)
    : path_(path.isEmpty() ? userDesktopPath() : std::move(path)) {}

DesktopSession::~DesktopSession() {
    if (desktop_) Simulated::Desktop::uninstall();
}

QString DesktopSession::userDesktopPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored like an unset one.
    if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + "/.local/state";
    return state + "/com.wexo.trevalk/desktop.json";
}

void DesktopSession::open() {
    if (desktop_) return;
    // A path given explicitly that equals the user's copy is treated like the user's copy too.
    const bool isUsersCopy = path_ == userDesktopPath();
    if (isUsersCopy && !QFileInfo::exists(path_)) {
        desktop_ = builtInFor(path_);
    } else {
        auto loaded = Simulated::Desktop::load(path_);
        if (!loaded) throw UsageError{loaded.error()};
        desktop_ = *loaded;
    }
    Simulated::Desktop::install(desktop_);
}

void DesktopSession::reset() {
    if (desktop_) Simulated::Desktop::uninstall();
    desktop_ = builtInFor(path_);
    Simulated::Desktop::install(desktop_);
}

QByteArray DesktopSession::show() {
    open();
    return desktop_->toJsonText();
}

void DesktopSession::save() {
    // A command that never opened the desktop leaves the file untouched.
    if (!desktop_) return;
    if (auto saved = desktop_->save(path_); !saved) throw UsageError{saved.error()};
}

}  // namespace Platform::Shortcuts
