/*
 * Adds query items to URLs and opens addresses with a referral item; openURL chains referralURL,
 * which uses appendingQueryItems, into the platform opener.
 */
#include "App/OpenURL.h"

#include "Platform/Workspace/UrlOpener.h"

QUrl appendingQueryItems(const QUrl& url, const QueryItems& items) {
    if (!url.isValid()) return url;
    // The existing query is kept in encoded form, so nothing already in it is decoded and
    // re-encoded.
    QString query = url.query(QUrl::FullyEncoded);
    for (const auto& [name, value] : items) {
        if (!query.isEmpty()) query += '&';
        query += QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' +
                                     QUrl::toPercentEncoding(value));
    }
    QUrl result = url;
    result.setQuery(query, QUrl::StrictMode);
    // If the new query makes the URL invalid, the original comes back without any of the items.
    return result.isValid() ? result : url;
}

std::optional<QUrl> referralURL(const QString& address, const QString& tag) {
    const QUrl url(address, QUrl::StrictMode);
    // A text like "wexo.dev/x" parses as a bare path with no scheme and so gives nothing.
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    if (tag.isEmpty()) return url;
    return appendingQueryItems(url, {{"ref", tag}});
}

void openURL(const QString& address, const QString& tag) {
    if (const auto url = referralURL(address, tag)) Platform::urlOpener()->openUrl(*url);
}
