/*
 * Decides whether an address may be used, returning an empty expected or a reason for the log;
 * checkRedirect adds its HTTPS rule, then applies checkWebAddress to the target.
 */
#include "Platform/Update/WebAddress.h"

#include <QHostAddress>

namespace Platform {

std::expected<void, QString> checkWebAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return std::unexpected(QStringLiteral("it is no valid web address"));
    const QString scheme = url.scheme().toLower();
    if (scheme == "https") return {};
    if (scheme != "http") return std::unexpected(QStringLiteral("only HTTPS is allowed"));
    const QString host = url.host();
    const QHostAddress address(host);
    if (host.compare("localhost", Qt::CaseInsensitive) == 0 ||
        (!address.isNull() && address.isLoopback()))
        return {};
    return std::unexpected(QStringLiteral("plain HTTP is allowed for loopback addresses only"));
}

std::expected<void, QString> checkRedirect(const QUrl& from, const QUrl& to) {
    if (from.scheme().compare("https", Qt::CaseInsensitive) == 0 &&
        to.scheme().compare("https", Qt::CaseInsensitive) != 0)
        return std::unexpected(QStringLiteral("it leaves HTTPS"));
    return checkWebAddress(to);
}

}  // namespace Platform
