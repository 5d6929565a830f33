#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

namespace Platform {

// Writes every byte to fd, going on after a partial or interrupted write; false with errno set
// when one fails.
bool writeAll(int fd, const QByteArray& bytes);

// Replaces a file with the bytes, whole or not at all: they go to a new file beside it that
// takes its place only once every byte is written, so a full disk or a file-size limit leaves
// the old file as it was and is reported (the system's reason, "No space left on device").
// The new file is on the disk itself before it takes the old one's place. A symbolic link is
// followed; the file keeps its permissions, and a new one gets the usual.
std::expected<void, QString> replaceFileWhole(const QString& path, const QByteArray& bytes);

}  // namespace Platform
