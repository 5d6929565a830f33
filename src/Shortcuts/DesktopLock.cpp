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

DesktopLock::DesktopLock(const QString& desktopPath, Mode mode, std::stop_token stop) {
    const QString path = lockPath(desktopPath);
    const QByteArray native = QFile::encodeName(path);
    const auto failure = [&](const QString& problem, int code) {
        return UsageError{
            QStringLiteral("%1: cannot be locked: %2%3: %4")
                .arg(desktopPath, problem, path, QString::fromLocal8Bit(std::strerror(code)))};
    };
    fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int created = errno;
        // A reader may find the lock file in a folder it cannot write to. Where there is none
        // and the folder can't be written, no writer can make one either: the reader goes on
        // without, and sees a whole file anyway, as saves replace the file at once.
        if (mode == Mode::shared) fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 && mode == Mode::shared && errno == ENOENT &&
            (created == EACCES || created == EROFS))
            return;
        if (fd_ < 0)
            throw failure(QFileInfo::exists(path) ? QStringLiteral("cannot open ")
                                                  : QStringLiteral("cannot create "),
                          created);
    }
    const int operation = (mode == Mode::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (::flock(fd_, operation) != 0) {
        const int code = errno;
        if (code != EWOULDBLOCK && code != EINTR) {
            ::close(fd_);
            throw failure({}, code);
        }
        if (!clock()->sleepFor(retryInterval, stop)) {
            ::close(fd_);
            throw Interrupted{};
        }
    }
}

QString DesktopLock::lockPath(const QString& desktopPath) {
    const QString file = QFileInfo(desktopPath).canonicalFilePath();
    return (file.isEmpty() ? desktopPath : file) + ".lock";
}

DesktopLock::~DesktopLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace Platform::Shortcuts
