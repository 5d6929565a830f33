#pragma once

#include <QString>
#include <chrono>
#include <stop_token>

namespace Platform::Shortcuts {

// A lock on a desktop file, held through the lock file beside it (FILE.lock), so that runs of
// several processes on one file are serialised: a run that changes the desktop holds it
// exclusively from load to save; readers (`desktop show`, the application) hold it shared only
// while they read. The lock goes with the process, so a run that dies leaves nothing stale behind.
class DesktopLock {
public:
    enum class Mode { shared, exclusive };

    // How often a waiting run looks again whether the lock is free.
    static constexpr std::chrono::milliseconds retryInterval{10};

    // Waits until the lock is held. A shared lock is not taken where the lock file neither
    // exists nor can be made because the folder can't be written (no writer can lock there
    // either). Throws UsageError when the lock file can't be made or locked, naming why, and
    // Interrupted when stop is requested while waiting.
    DesktopLock(const QString& desktopPath, Mode mode, std::stop_token stop);
    ~DesktopLock();
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

    // Beside the file itself, its symbolic links resolved when it exists, so that every
    // spelling of one file (a link to it or to its folder) shares one lock.
    static QString lockPath(const QString& desktopPath);

private:
    int fd_ = -1;
};

}  // namespace Platform::Shortcuts
