#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>
#include <expected>
#include <optional>
#include <vector>

namespace Platform {

// One release of the update feed.
struct AppcastItem {
    QString title;
    QString version;             // the build number, compared with the running build
    QString shortVersionString;  // the version shown to users
    QUrl downloadUrl;            // the enclosure's address
    qint64 length = 0;
    QString mimeType;
    QUrl infoUrl;  // the item's <link>: its web page
    QUrl releaseNotesUrl;
    QString itemDescription;  // release notes given in the feed (HTML or text)
    QString minimumSystemVersion;
    QString channel;  // empty: the default channel
    QDateTime date;

    // The short version, or the build number when the feed has none.
    QString displayVersion() const {
        return shortVersionString.isEmpty() ? version : shortVersionString;
    }
    // Where the user gets this release: its web page, else the download itself.
    QUrl downloadPage() const { return infoUrl.isEmpty() ? downloadUrl : infoUrl; }
    bool operator==(const AppcastItem&) const = default;
};

struct Appcast {
    QString title;
    std::vector<AppcastItem> items;  // in feed order
};

// Reads an RSS appcast. Relative addresses are resolved against the feed's own address. Items
// without a version are left out; a document that is no RSS feed or no well-formed XML is an
// error whose text names the line.
std::expected<Appcast, QString> parseAppcast(const QByteArray& data, const QUrl& feedUrl = {});

// The newest item that may be offered to a running build: on the default channel or one of the
// allowed ones, needing no newer system, and newer than the build. Among equal versions the
// first in the feed wins.
std::optional<AppcastItem> bestValidUpdate(const Appcast& appcast, const QString& currentBuild,
                                           const QString& systemVersion,
                                           const QSet<QString>& allowedChannels = {});

}  // namespace Platform
