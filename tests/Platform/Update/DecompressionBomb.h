#pragma once

#include <QByteArray>

// A "deflate" answer that unpacks to 16 MiB of zeros from about 16 KiB: one the platform
// refuses to unpack. Served with the header Content-Encoding: deflate.
inline QByteArray decompressionBomb() {
    return qCompress(QByteArray(16 * 1024 * 1024, '\0'), 9).mid(4);  // the zlib stream alone
}
