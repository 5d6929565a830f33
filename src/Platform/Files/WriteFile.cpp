#include "Platform/Files/WriteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "Platform/Files/ReadFile.h"

namespace Platform {

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    for (qsizetype left = bytes.size(); left > 0;) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

std::expected<void, QString> replaceFileWhole(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(nativeTarget.constData(), &existing) == 0;

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        temporary =
            nativeTarget + ".new-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return std::unexpected(systemReason(errno));

    const auto failed = [&](int code) -> std::expected<void, QString> {
        ::unlink(temporary.constData());
        return std::unexpected(systemReason(code));
    };
    if ((exists && ::fchmod(fd, existing.st_mode & 07777) != 0) || !writeAll(fd, bytes) ||
        ::fdatasync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return failed(code);
    }
    if (::close(fd) != 0) return failed(errno);
    if (::rename(temporary.constData(), nativeTarget.constData()) != 0) return failed(errno);
    return {};
}

}  // namespace Platform
