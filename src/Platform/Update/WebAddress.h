#pragma once

#include <QString>
#include <QUrl>
#include <expected>

namespace Platform {

// Whether the updater and the crash reporter may talk to an address: HTTPS only, plain HTTP
// only to a loopback address (local test servers). The error says why, in words for the log.
std::expected<void, QString> checkWebAddress(const QUrl& url);

}  // namespace Platform
