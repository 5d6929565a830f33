#include "Platform/Files/HeldFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>

namespace Platform {

namespace {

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

void closeIfOpen(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace

std::expected<HeldFile, int> HeldFile::create(const QString& path, mode_t mode) {
    const QByteArray native = QFile::encodeName(path);
    const int written = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (written < 0) return std::unexpected(errno);
    // The lock lies on the open file, which the second descriptor keeps open once the written
    // one is closed, so that closing that one still reports a failed write.
    const int lock = ::fcntl(written, F_DUPFD_CLOEXEC, 0);
    if (lock < 0) {
        const int code = errno;
        ::close(written);
        ::unlink(native.constData());
        return std::unexpected(code);
    }
    HeldFile held(path, written, lock);
    // A removal of unheld files may take the file between its creation and the lock.
    if (lockExclusive(lock) == 0 && !isFileAt(lock, native)) return std::unexpected(EEXIST);
    return held;
}

HeldFile::HeldFile(HeldFile&& other) noexcept
    : path_(std::move(other.path_)),
      written_(std::exchange(other.written_, -1)),
      lock_(std::exchange(other.lock_, -1)) {}

HeldFile::~HeldFile() {
    closeIfOpen(written_);
    closeIfOpen(lock_);
}

bool HeldFile::closeWritten() {
    return ::close(std::exchange(written_, -1)) == 0;
}

void removeUnheld(const QString& folder, const QString& namePattern) {
    const QRegularExpression names(QRegularExpression::anchoredPattern(namePattern));
    const QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : found) {
        if (!names.match(name).hasMatch()) continue;
        const QByteArray native = QFile::encodeName(folder + "/" + name);
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Removed only while held here, so no writer can take it up in the meantime.
        if (lockExclusive(fd, LOCK_NB) == 0 && isFileAt(fd, native)) ::unlink(native.constData());
        ::close(fd);
    }
}

}  // namespace Platform
