#include "Core/Scripting/ScriptFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "Platform/Files/WriteFile.h"

namespace ScriptFile {

namespace {

// 2001-01-01T00:00:00Z in seconds since the Unix epoch.
constexpr double referenceDateOffset = 978307200.0;
constexpr int maxAttempts = 1000;

Platform::CapturedError fileError(int code, const QString& path, const QString& what) {
    return Platform::CapturedError{
        "NSPOSIXErrorDomain", code,
        "The file \"" + path + "\" " + what + ": " + QString::fromLocal8Bit(std::strerror(code))};
}

// Whether fd is the regular file that path names now (a removed and remade file is another).
bool isFileAt(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
           S_ISREG(held.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

int lockExclusive(int fd, int flags = 0) {
    int result;
    while ((result = ::flock(fd, LOCK_EX | flags)) != 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace

HeldFile::~HeldFile() {
    if (lock_ >= 0) ::close(lock_);
}

double secondsSinceReferenceDate() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - referenceDateOffset;
}

QString fileName(double seconds, int attempt) {
    // Plain decimal digits (an exponent would turn 730000000 into "7.3e+08"), with ".0" for
    // a whole number.
    QString base = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!base.contains(u'.')) base += ".0";
    return attempt <= 1 ? base + ".applescript"
                        : base + "-" + QString::number(attempt) + ".applescript";
}

std::expected<HeldFile, Platform::CapturedError> createExclusive(const QString& folder,
                                                                 double seconds,
                                                                 const QString& text) {
    const QByteArray bytes = text.toUtf8();
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString path = folder + "/" + fileName(seconds, attempt);
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(fileError(errno, path, "couldn't be created"));
        }
        // Held through a description of its own, so that closing the written one still reports
        // a failed write. A removal of unheld files may take the file before it is held: then
        // the name is tried again.
        const int lock = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) {
            const int code = errno;
            ::close(fd);
            if (code == ENOENT) continue;
            return std::unexpected(fileError(code, path, "couldn't be opened"));
        }
        HeldFile held(path, lock);
        // On a file system without such locks the file goes unheld, and no run removes it.
        if (lockExclusive(lock) == 0 && !isFileAt(lock, native)) {
            ::close(fd);
            continue;
        }
        const bool written = Platform::writeAll(fd, bytes);
        const int writeErrno = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            const int code = !written ? writeErrno : errno;
            ::unlink(native.constData());
            return std::unexpected(fileError(code, path, "couldn't be written"));
        }
        return held;
    }
    return std::unexpected(fileError(EEXIST, folder + "/" + fileName(seconds),
                                     "couldn't be created under a free name"));
}

void removeUnheld(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList({"*.applescript"}, QDir::Files | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QByteArray native = QFile::encodeName(folder + "/" + name);
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Removed only while held here, so no run can take it up in the meantime.
        if (lockExclusive(fd, LOCK_NB) == 0 && isFileAt(fd, native)) ::unlink(native.constData());
        ::close(fd);
    }
}

}  // namespace ScriptFile
