/*
 * Takes an exclusive flock on FILE.lock beside the desktop file by retrying a non-blocking lock
 * every retryInterval, so a stop request or the needless check can end the wait. The open
 * descriptor is the lock, and closing it in release() or in the destructor frees it.
 */
#include "Shortcuts/DesktopLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "Platform/Clock/Clock.h"
#include "Shortcuts/ValueForms.h"

namespace Platform::Shortcuts {

DesktopLock::DesktopLock(const QString& desktopPath, std::stop_token stop,
                         const std::function<bool()>& needless) {
    const QString path = lockPath(desktopPath);
    const QByteArray native = QFile::encodeName(path);
    const auto failure = [&](const QString& problem, int code) {
        return UsageError{
            QStringLiteral("%1: cannot be locked: %2%3: %4")
                .arg(desktopPath, problem, path, QString::fromLocal8Bit(std::strerror(code)))};
    };
    // O_CLOEXEC keeps programs started by this process from inheriting the descriptor, and with it
    // the lock.
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw failure(QFileInfo::exists(path) ? QStringLiteral("cannot open ")
                                              : QStringLiteral("cannot create "),
                      errno);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        // EWOULDBLOCK means another process holds the lock, and EINTR means a signal cut the call
        // short; both retry, while any other error fails.
        if (code != EWOULDBLOCK && code != EINTR) {
            release();
            throw failure({}, code);
        }
        if (needless && needless()) {
            release();
            return;
        }
        if (!clock()->sleepFor(retryInterval, stop)) {
            release();
            throw Interrupted{};
        }
    }
}

QString DesktopLock::lockPath(const QString& desktopPath) {
    // canonicalFilePath is empty for a file that does not exist yet, so such a file is locked
    // beside the path as given.
    const QString file = QFileInfo(desktopPath).canonicalFilePath();
    return (file.isEmpty() ? desktopPath : file) + ".lock";
}

void DesktopLock::release() {
    ::close(fd_);
    fd_ = -1;
}

DesktopLock::~DesktopLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace Platform::Shortcuts
