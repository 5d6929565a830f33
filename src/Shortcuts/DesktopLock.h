#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <stop_token>

namespace Platform::Shortcuts {

// The exclusive lock on a desktop file, held through the lock file beside it (FILE.lock), so
// that runs of several processes on one file are serialised: a run that changes the desktop
// holds it from load to save. Readers (`desktop show`, the application) take no lock: saves
// replace the file whole, so a reader always finds the last saved desktop. The lock goes with
// the process, so a run that dies leaves nothing stale behind.
class DesktopLock {
public:
    // How often a waiting run looks again whether the lock is free.
    static constexpr std::chrono::milliseconds retryInterval{10};

    // Waits until the lock is held, or until needless() answers true while it waits (then
    // held() is false). Throws UsageError when the lock file can't be made or locked, naming
    // why, and Interrupted when stop is requested while waiting.
    DesktopLock(const QString& desktopPath, std::stop_token stop,
                const std::function<bool()>& needless = {});
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

    bool held() const { return fd_ >= 0; }

    // Beside the file itself, its symbolic links resolved when it exists, so that every
    // spelling of one file (a link to it or to its folder) shares one lock.
    static QString lockPath(const QString& desktopPath);

private:
    void release();

    int fd_ = -1;
};

}  // namespace Platform::Shortcuts
