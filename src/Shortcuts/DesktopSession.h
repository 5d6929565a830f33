#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stop_token>

#include "Shortcuts/DesktopLock.h"

namespace Platform::Simulated {
class Desktop;
}

namespace Platform::Shortcuts {

// The simulated desktop one command runs against: a file chosen with --desktop, or the
// user's own copy, made from the built-in desktop on first use so that each run sees what the
// previous one did. A command that may change the desktop holds the file's lock exclusively
// from open() until the session ends, so parallel runs on one file keep every effect; show()
// reads under a shared lock and writes nothing. Opening installs the desktop behind the
// platform interfaces; save() writes it back atomically. Failures throw UsageError; a stop
// requested while waiting for the lock throws Interrupted.
class DesktopSession {
public:
    // An empty path means the user's copy.
    explicit DesktopSession(QString path, std::stop_token stop = {});
    ~DesktopSession();

    // $XDG_STATE_HOME/com.wexo.trevalk/desktop.json (~/.local/state/... when unset).
    static QString userDesktopPath();

    const QString& path() const { return path_; }
    bool isOpen() const { return desktop_ != nullptr; }

    // Locks the file for changes, then loads and installs the desktop (once); the user's copy
    // is made when missing.
    void open();
    // Replaces the file with the built-in desktop.
    void reset();
    // The desktop in its file format, read under a shared lock; the file is not written.
    QByteArray show();
    // Writes the desktop that open() or reset() installed back to its file.
    void save();

private:
    void lock(DesktopLock::Mode mode);
    void install(std::shared_ptr<Simulated::Desktop> desktop);

    QString path_;
    std::stop_token stop_;
    std::unique_ptr<DesktopLock> lock_;
    std::shared_ptr<Simulated::Desktop> desktop_;
    bool changes_ = false;
};

}  // namespace Platform::Shortcuts
