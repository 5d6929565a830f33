#include "Shortcuts/DesktopSession.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "Platform/Files/ReadFile.h"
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

std::unique_ptr<DesktopLock> DesktopSession::takeLock(DesktopLock::Mode mode,
                                                      bool makesFile) const {
    // Refused before a lock file is made beside it (there is no "/dev/zero.lock" to make, and
    // no lock is left beside a name that holds no file).
    const QFileInfo file(path_);
    if (file.exists() && !file.isFile())
        throw UsageError{path_ + ": cannot be read: not a regular file"};
    if (!file.exists() && !makesFile)
        throw UsageError{path_ + ": cannot be read: " + systemReason(ENOENT)};
    if (!QDir().mkpath(folderOf(path_)))
        throw UsageError{QStringLiteral("cannot create the folder of %1").arg(path_)};
    return std::make_unique<DesktopLock>(path_, mode, stop_);
}

bool DesktopSession::isMissingUsersCopy() const {
    return path_ == userDesktopPath() && !QFileInfo::exists(path_);
}

void DesktopSession::install(std::shared_ptr<Simulated::Desktop> desktop) {
    if (desktop_) Simulated::Desktop::uninstall();
    desktop_ = std::move(desktop);
    Simulated::Desktop::install(desktop_);
}

void DesktopSession::lockForChanges(bool makesFile) {
    if (!lock_) lock_ = takeLock(DesktopLock::Mode::exclusive, makesFile);
    changes_ = true;
}

void DesktopSession::open() {
    if (desktop_) return;
    lockForChanges(isMissingUsersCopy());
    install(isMissingUsersCopy() ? builtInFor(path_) : loaded(path_));
}

void DesktopSession::reset() {
    lockForChanges(true);
    install(builtInFor(path_));
}

std::shared_ptr<Simulated::Desktop> DesktopSession::readAgain() const {
    if (isMissingUsersCopy()) {
        const auto writing = takeLock(DesktopLock::Mode::exclusive, true);
        if (isMissingUsersCopy()) return builtInFor(path_);
    }
    const auto reading = takeLock(DesktopLock::Mode::shared);
    return loaded(path_);
}

void DesktopSession::read() {
    install(readAgain());
}

QByteArray DesktopSession::show() {
    read();
    return desktop_->toJsonText();
}

void DesktopSession::save() {
    if (!desktop_ || !changes_) return;
    if (auto saved = desktop_->save(path_); !saved) throw UsageError{saved.error()};
}

}  // namespace Platform::Shortcuts
