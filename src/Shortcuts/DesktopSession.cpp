#include "Shortcuts/DesktopSession.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Simulated/Desktop.h"
#include "Shortcuts/ValueForms.h"

namespace Platform::Shortcuts {

namespace {

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

std::shared_ptr<Simulated::Desktop> builtInFor(const QString& path) {
    auto desktop = Simulated::Desktop::builtIn(folderOf(path));
    if (!desktop) throw UsageError{desktop.error()};
    if (auto saved = (*desktop)->save(path); !saved) throw UsageError{saved.error()};
    return *desktop;
}

std::shared_ptr<Simulated::Desktop> loaded(const QString& path) {
    auto desktop = Simulated::Desktop::load(path);
    if (!desktop) throw UsageError{desktop.error()};
    return *desktop;
}

}  // namespace

DesktopSession::DesktopSession(QString path, std::stop_token stop)
    : path_(path.isEmpty() ? userDesktopPath() : std::move(path)), stop_(std::move(stop)) {}

DesktopSession::~DesktopSession() {
    if (desktop_) Simulated::Desktop::uninstall();
}

QString DesktopSession::userDesktopPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + "/.local/state";
    return state + "/com.wexo.trevalk/desktop.json";
}

void DesktopSession::lock(DesktopLock::Mode mode) {
    if (lock_) return;
    // Refused before a lock file is made beside it (there is no "/dev/zero.lock" to make).
    const QFileInfo file(path_);
    if (file.exists() && !file.isFile())
        throw UsageError{path_ + ": cannot be read: not a regular file"};
    if (!QDir().mkpath(folderOf(path_)))
        throw UsageError{QStringLiteral("cannot create the folder of %1").arg(path_)};
    lock_ = std::make_unique<DesktopLock>(path_, mode, stop_);
}

void DesktopSession::install(std::shared_ptr<Simulated::Desktop> desktop) {
    if (desktop_) Simulated::Desktop::uninstall();
    desktop_ = std::move(desktop);
    Simulated::Desktop::install(desktop_);
}

void DesktopSession::open() {
    if (desktop_) return;
    lock(DesktopLock::Mode::exclusive);
    changes_ = true;
    const bool isUsersCopy = path_ == userDesktopPath();
    install(isUsersCopy && !QFileInfo::exists(path_) ? builtInFor(path_) : loaded(path_));
}

void DesktopSession::reset() {
    lock(DesktopLock::Mode::exclusive);
    changes_ = true;
    install(builtInFor(path_));
}

QByteArray DesktopSession::show() {
    if (path_ == userDesktopPath() && !QFileInfo::exists(path_)) {
        open();
    } else {
        lock(DesktopLock::Mode::shared);
        install(loaded(path_));
    }
    return desktop_->toJsonText();
}

void DesktopSession::save() {
    if (!desktop_ || !changes_) return;
    if (auto saved = desktop_->save(path_); !saved) throw UsageError{saved.error()};
}

}  // namespace Platform::Shortcuts
