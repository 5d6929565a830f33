/*
 * Reads a file into memory under a byte limit and turns each failure into a reason.
 * readRegularFile opens without blocking, refuses anything but a regular file, rejects a stated
 * size over the limit, then reads to end of file and rejects a file that grew past the limit
 * meanwhile. systemReason and byteSizeText build the reasons that FileReadError::message shows.
 */
#include "Platform/Files/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace Platform {

QString systemReason(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

QString byteSizeText(qint64 bytes) {
    constexpr qint64 mebibyte = 1024 * 1024;
    // Only positive whole mebibytes use MiB: 16777216 gives "16 MiB", while 1048577 and 0 give
    // bytes.
    if (bytes > 0 && bytes % mebibyte == 0) return QStringLiteral("%1 MiB").arg(bytes / mebibyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString FileReadError::message() const {
    return QStringLiteral("cannot read %1: %2").arg(path, reason);
}

std::expected<QByteArray, FileReadError> readRegularFile(const QString& path, qint64 maxBytes) {
    const auto failure = [&](QString reason) {
        return std::unexpected(FileReadError{path, std::move(reason)});
    };
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const Descriptor file{
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) return failure(systemReason(errno));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) return failure(systemReason(errno));
    if (!S_ISREG(status.st_mode)) return failure(QStringLiteral("not a regular file"));
    const QString tooLarge = QStringLiteral("larger than %1").arg(byteSizeText(maxBytes));
    if (status.st_size > maxBytes) return failure(tooLarge);

    // The file may grow while it is read: read one byte past the limit to notice.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // A full buffer grows to twice its size plus 4096 but never past maxBytes + 1, and one
        // already past maxBytes means the file grew over the limit. A 10-byte file gets an 11-byte
        // buffer, so end of file shows without growing.
        if (total == bytes.size()) {
            if (total > maxBytes) return failure(tooLarge);
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, total * 2 + 4096)));
        }
        const ssize_t got =
            ::read(file.fd, bytes.data() + total, std::size_t(bytes.size() - total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failure(systemReason(errno));
        if (got == 0) break;
        total += got;
    }
    if (total > maxBytes) return failure(tooLarge);
    bytes.truncate(qsizetype(total));
    return bytes;
}

}  // namespace Platform
