#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

namespace Platform {

// Writes every byte to fd, going on after a partial or interrupted write; false with errno set
// when one fails.
bool writeAll(int fd, const QByteArray& bytes);

// Replaces a file with the bytes, whole or not at all: they go to a new file beside it
// ("NAME.new-" and eight hexadecimal digits) that takes its place only once every byte is
// written, so a full disk or a file-size limit leaves the old file as it was and is reported
// (the system's reason, "No space left on device"). The new file is on the disk itself before
// it takes the old one's place. A symbolic link is followed; the file keeps its permissions,
// and a new one gets the usual. The writer holds its new file until it is in place, and the
// new files of writers that were killed before are removed first (removeLeftNewFiles).
std::expected<void, QString> replaceFileWhole(const QString& path, const QByteArray& bytes);

// Removes the new files that replacements of path left behind when they were killed between
// their write and their rename, and leaves those that a living writer holds. Best effort.
// Loaders of a file that is written through replaceFileWhole call it too.
void removeLeftNewFiles(const QString& path);

}  // namespace Platform
