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

// For a command that changes the desktop: the bundle folders of its applications are there
// for the installed-application scan.
const std::shared_ptr<Simulated::Desktop>& withBundleFolders(
    const std::shared_ptr<Simulated::Desktop>& desktop, const QString& path) {
    if (auto made = desktop->makeBundleFolders(); !made)
        throw UsageError{path + ": " + made.error()};
    return desktop;
}

std::shared_ptr<Simulated::Desktop> builtInFor(const QString& path) {
    auto desktop = Simulated::Desktop::builtIn(folderOf(path));
    if (!desktop) throw UsageError{desktop.error()};
    withBundleFolders(*desktop, path);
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

void DesktopSession::refuseUnusable(bool makesFile) const {
    // Refused before a lock file is made beside it (there is no "/dev/zero.lock" to make, and
    // no lock is left beside a name that holds no file).
    const QFileInfo file(path_);
    if (file.exists() && !file.isFile())
        throw UsageError{path_ + ": cannot be read: not a regular file"};
    if (!file.exists() && !makesFile)
        throw UsageError{path_ + ": cannot be read: " + systemReason(ENOENT)};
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
    refuseUnusable(makesFile);
    if (!QDir().mkpath(folderOf(path_)))
        throw UsageError{QStringLiteral("cannot create the folder of %1").arg(path_)};
    lock_ = std::make_unique<DesktopLock>(path_, stop_);
}

void DesktopSession::loadForChanges() {
    lockForChanges(isMissingUsersCopy());
    install(isMissingUsersCopy() ? builtInFor(path_) : withBundleFolders(loaded(path_), path_));
    changes_ = true;
}

void DesktopSession::open() {
    if (!desktop_) loadForChanges();
}

void DesktopSession::reset() {
    lockForChanges(true);
    install(builtInFor(path_));
    changes_ = true;
}

// Made by whoever takes the lock first. One who finds it taken waits only until the holder
// has made the file (a run makes it as it starts), not for the holder's whole run.
void DesktopSession::makeUsersCopy() const {
    if (!QDir().mkpath(folderOf(path_)))
        throw UsageError{QStringLiteral("cannot create the folder of %1").arg(path_)};
    const DesktopLock lock(path_, stop_, [this] { return !isMissingUsersCopy(); });
    if (lock.held() && isMissingUsersCopy()) builtInFor(path_);
}

std::shared_ptr<Simulated::Desktop> DesktopSession::readAgain() const {
    refuseUnusable(false);
    return loaded(path_);
}

void DesktopSession::read() {
    if (isMissingUsersCopy()) makeUsersCopy();
    install(readAgain());
}

QJsonObject DesktopSession::show() {
    read();
    return desktop_->toJson();
}

bool DesktopSession::askUnlocked(const std::function<bool()>& ask) {
    if (!lock_) return ask();
    save();
    // Until the desktop is read again, there is nothing of this command's left to write back.
    changes_ = false;
    lock_.reset();
    const bool answer = ask();
    loadForChanges();
    return answer;
}

void DesktopSession::save() {
    if (!desktop_ || !changes_) return;
    if (auto saved = desktop_->save(path_); !saved) throw UsageError{saved.error()};
}

}  // namespace Platform::Shortcuts
