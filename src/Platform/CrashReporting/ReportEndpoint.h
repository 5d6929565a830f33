#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <expected>

namespace Platform {

// Where reports are posted, read from an endpoint address "https://PUBLIC_KEY@HOST/PROJECT_ID".
// The key is a credential: it goes into the request header and nowhere else (never into a log
// line or an error text).
struct ReportEndpoint {
    QString publicKey;
    QString projectId;
    QUrl envelopeUrl;  // https://HOST/api/PROJECT_ID/envelope/ (no user information)

    // Errors describe the fault without repeating the address.
    static std::expected<ReportEndpoint, QString> parse(const QString& address);

    // The authentication header's value for a client "<name>/<version>".
    QByteArray authHeader(const QString& client) const;
};

}  // namespace Platform
