#include "Platform/Files/WriteFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>

#include "Platform/Files/HeldFile.h"
#include "Platform/Files/ReadFile.h"

namespace Platform {

namespace {

// The file that a write replaces: a symbolic link's target.
QString writtenPath(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
}

// The new files of a replacement lie beside the target: "NAME.new-" and eight hexadecimal
// digits (fewer in the names that earlier builds gave).
QString newFilePath(const QString& target) {
    return target + ".new-" +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
}

std::expected<HeldFile, int> createNewFile(const QString& target) {
    for (int attempt = 1;; ++attempt) {
        auto held = HeldFile::create(newFilePath(target), 0666);
        if (held || held.error() != EEXIST || attempt == 8) return held;
    }
}

}  // namespace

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

void removeLeftNewFiles(const QString& path) {
    const QFileInfo target(writtenPath(path));
    removeUnheld(target.absolutePath(),
                 QRegularExpression::escape(target.fileName()) + R"(\.new-[0-9a-f]{1,8})");
}

std::expected<void, QString> replaceFileWhole(const QString& path, const QByteArray& bytes) {
    const QString target = writtenPath(path);
    const QByteArray nativeTarget = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(nativeTarget.constData(), &existing) == 0;
    removeLeftNewFiles(target);

    auto held = createNewFile(target);
    if (!held) return std::unexpected(systemReason(held.error()));
    const QByteArray temporary = QFile::encodeName(held->path());

    const auto failed = [&](int code) -> std::expected<void, QString> {
        ::unlink(temporary.constData());
        return std::unexpected(systemReason(code));
    };
    const int fd = held->fd();
    if ((exists && ::fchmod(fd, existing.st_mode & 07777) != 0) || !writeAll(fd, bytes) ||
        ::fdatasync(fd) != 0 || !held->closeWritten())
        return failed(errno);
    // Still held while it takes the target's place, so no clean-up removes it before.
    if (::rename(temporary.constData(), nativeTarget.constData()) != 0) return failed(errno);
    return {};
}

}  // namespace Platform
