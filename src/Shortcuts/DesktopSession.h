#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <stop_token>

#include "Shortcuts/DesktopLock.h"

namespace Platform::Simulated {
class Desktop;
}

namespace Platform::Shortcuts {

// The simulated desktop one command runs against: a file chosen with --desktop, or the
// user's own copy, made from the built-in desktop on first use so that each run sees what the
// previous one did. A command that may change the desktop holds the file's lock from open()
// until the session ends, so parallel runs on one file keep every effect, and lets go of it
// only while it asks the user (askUnlocked). Readers (read(), readAgain(), show()) take no
// lock: saves replace the file whole, so they find the last saved desktop, and they write
// nothing, except the user's copy when it is missing. Only a command that changes the desktop
// makes the bundle folders its applications need. Opening installs the desktop behind the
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
    // Loads and installs the desktop for a reader that never writes it back (the application).
    // The user's copy, when missing, is made first.
    void read();
    // The desktop as its file holds it now; not installed, and nothing is made.
    std::shared_ptr<Simulated::Desktop> readAgain() const;
    // The desktop in its file format, as read() reads it.
    QJsonObject show();
    // Runs ask (which waits for a person) without holding the lock: what the command changed
    // so far is saved first, and the desktop is read afresh once the lock is taken again, as
    // other runs may have changed it meanwhile. Returns what ask returned.
    bool askUnlocked(const std::function<bool()>& ask);
    // Writes the desktop that open() or reset() installed back to its file.
    void save();

private:
    // Refuses a path that holds no regular file; makesFile: the command makes the file when
    // it is missing, rather than refusing it.
    void refuseUnusable(bool makesFile) const;
    void lockForChanges(bool makesFile);
    void loadForChanges();
    void makeUsersCopy() const;
    bool isMissingUsersCopy() const;
    void install(std::shared_ptr<Simulated::Desktop> desktop);

    QString path_;
    std::stop_token stop_;
    std::unique_ptr<DesktopLock> lock_;
    std::shared_ptr<Simulated::Desktop> desktop_;
    bool changes_ = false;
};

}  // namespace Platform::Shortcuts
