/*
 * Names and creates the run's script file. createExclusive tries fileName's names for one instant
 * in turn, creating each exclusively and keeping it held. removeUnheld later clears the files that
 * no run holds.
 */
#include "Core/Scripting/ScriptFile.h"

#include <unistd.h>

#include <QFile>
#include <QLocale>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "Platform/Files/HeldFile.h"
#include "Platform/Files/WriteFile.h"

namespace ScriptFile {

namespace {

// 2001-01-01T00:00:00Z in seconds since the Unix epoch.
constexpr double referenceDateOffset = 978307200.0;
// After this many taken names, createExclusive gives up with EEXIST.
constexpr int maxAttempts = 1000;

// Wraps an errno code in a POSIX-domain error whose message names the path and the system's text
// for the code.
Platform::CapturedError fileError(int code, const QString& path, const QString& what) {
    return Platform::CapturedError{
        "NSPOSIXErrorDomain", code,
        "The file \"" + path + "\" " + what + ": " + QString::fromLocal8Bit(std::strerror(code))};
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
    // For 730000000 the shortest form is "730000000", which becomes "730000000.0"; 730000000.25
    // stays as it is.
    if (!base.contains(u'.')) base += ".0";
    // Attempt 1 or less gets no suffix; attempt 3 gives "730000000.0-3.applescript".
    return attempt <= 1 ? base + ".applescript"
                        : base + "-" + QString::number(attempt) + ".applescript";
}

std::expected<Platform::HeldFile, Platform::CapturedError> createExclusive(const QString& folder,
                                                                           double seconds,
                                                                           const QString& text) {
    const QByteArray bytes = text.toUtf8();
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString path = folder + "/" + fileName(seconds, attempt);
        auto held = Platform::HeldFile::create(path, 0600);
        // A file with this name exists already, so the next name is tried; any other failure ends
        // the loop.
        if (!held && held.error() == EEXIST) continue;
        if (!held) return std::unexpected(fileError(held.error(), path, "couldn't be created"));
        const bool written = Platform::writeAll(held->fd(), bytes);
        // errno is read right after the write, before closing can overwrite it.
        const int writeErrno = errno;
        if (!held->closeWritten() || !written) {
            // The file exists by now, so it is unlinked before the error is returned.
            const int code = !written ? writeErrno : errno;
            ::unlink(QFile::encodeName(path).constData());
            return std::unexpected(fileError(code, path, "couldn't be written"));
        }
        return std::move(*held);
    }
    return std::unexpected(fileError(EEXIST, folder + "/" + fileName(seconds),
                                     "couldn't be created under a free name"));
}

void removeUnheld(const QString& folder) {
    Platform::removeUnheld(folder, R"([^.].*\.applescript)");
}

}  // namespace ScriptFile
