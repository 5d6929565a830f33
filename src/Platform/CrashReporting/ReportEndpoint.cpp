/*
 * Turns an endpoint address into what a post needs: parse checks the address, takes the key from
 * its user name and the project from its last path segment, and rebuilds a target without user
 * information; authHeader pairs that key with the client name.
 */
#include "Platform/CrashReporting/ReportEndpoint.h"

#include <QRegularExpression>

#include "Platform/Update/WebAddress.h"

namespace Platform {

std::expected<ReportEndpoint, QString> ReportEndpoint::parse(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::unexpected(QStringLiteral("the endpoint is no valid address"));
    if (const auto allowed = checkWebAddress(url); !allowed)
        return std::unexpected(QStringLiteral("the endpoint is refused: %1").arg(allowed.error()));

    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_-]+$"));
    ReportEndpoint endpoint;
    // Fully decoded, so a percent-encoded key is checked as its plain characters; an empty user
    // name fails the token test.
    endpoint.publicKey = url.userName(QUrl::FullyDecoded);
    if (!token.match(endpoint.publicKey).hasMatch())
        return std::unexpected(QStringLiteral("the endpoint has no valid public key"));

    QString path = url.path();
    while (path.endsWith('/')) path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    endpoint.projectId = path.mid(slash + 1);
    if (slash < 0 || !token.match(endpoint.projectId).hasMatch())
        return std::unexpected(QStringLiteral("the endpoint has no project identifier"));

    // Only scheme, host and port are copied, so the user name holding the key never reaches the
    // target.
    QUrl target;
    target.setScheme(url.scheme().toLower());
    target.setHost(url.host());
    target.setPort(url.port());
    target.setPath(path.left(slash) + "/api/" + endpoint.projectId + "/envelope/");
    endpoint.envelopeUrl = target;
    return endpoint;
}

QByteArray ReportEndpoint::authHeader(const QString& client) const {
    return QStringLiteral("Sentry sentry_version=7, sentry_client=%1, sentry_key=%2")
        .arg(client, publicKey)
        .toUtf8();
}

}  // namespace Platform
