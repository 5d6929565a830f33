#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <expected>

namespace Platform {

// Why a file could not be read: the file as named by the caller, and the problem.
struct FileReadError {
    QString path;
    QString reason;  // "No such file or directory", "not a regular file", "larger than 16 MiB"

    // "cannot read PATH: REASON"
    QString message() const;
};

// The system's reason for an errno code, as messages show it: "No such file or directory".
QString systemReason(int code);

// A size as messages show it: "64 MiB" for whole mebibytes, "1000 bytes" otherwise.
QString byteSizeText(qint64 bytes);

// Reads a file that someone else wrote: only a regular file (a FIFO, a device or a folder is
// refused without waiting on it), and only up to maxBytes, so hostile input can neither block
// the reader nor exhaust its memory. Callers pass the limit that fits what the file holds.
std::expected<QByteArray, FileReadError> readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace Platform
