#include "Core/Scripting/ScriptFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QLocale>
#include <cerrno>
#include <chrono>
#include <cstring>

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

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += n;
    }
    return true;
}

}  // namespace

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

std::expected<QString, Platform::CapturedError> createExclusive(const QString& folder,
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
        const bool written = writeAll(fd, bytes);
        const int writeErrno = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            const int code = !written ? writeErrno : errno;
            ::unlink(native.constData());
            return std::unexpected(fileError(code, path, "couldn't be written"));
        }
        return path;
    }
    return std::unexpected(fileError(EEXIST, folder + "/" + fileName(seconds),
                                     "couldn't be created under a free name"));
}

}  // namespace ScriptFile
