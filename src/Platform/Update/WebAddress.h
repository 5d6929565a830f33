#pragma once

#include <QString>
#include <QUrl>
#include <expected>

namespace Platform {

// Whether the updater and the crash reporter may talk to an address: HTTPS only, plain HTTP
// only to a loopback address (local test servers). The error says why, in words for the log.
std::expected<void, QString> checkWebAddress(const QUrl& url);

// Whether a transfer from one address may follow a redirect to another: the same rule, and
// never from HTTPS down to plain HTTP.
std::expected<void, QString> checkRedirect(const QUrl& from, const QUrl& to);

}  // namespace Platform
