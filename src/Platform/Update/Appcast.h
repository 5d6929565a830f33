#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <optional>
#include <vector>

namespace Platform {

// The operating system this program runs on, as update feeds name it on an enclosure
// (`sparkle:os`); enclosures naming another are for other programs.
inline const QString thisOperatingSystem = QStringLiteral("linux");

// One release of the update feed.
struct AppcastItem {
    QString title;
    QString version;             // the build number, compared with the running build
    QString shortVersionString;  // the version shown to users
    QUrl downloadUrl;            // the address of the enclosure for this system
    qint64 length = 0;
    QString mimeType;
    QUrl infoUrl;             // the item's <link>: its web page
    QUrl releaseNotesUrl;     // in the reader's language, where the feed offers a choice
    QString itemDescription;  // release notes given in the feed (HTML or text)
    QString minimumSystemVersion;
    // The machine it needs: CPU architectures as QSysInfo names them ("arm64", "x86_64").
    QStringList hardwareRequirements;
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

// Reads an RSS appcast. Relative addresses are resolved against the feed's own address. Of an
// item's enclosures it keeps the one naming this system, else the first naming none; items whose
// enclosures are all for other systems, and items without a version, are left out. Of release
// notes links given per language (`xml:lang`) it keeps the one in `language` (for example "en"
// or "en_GB"), else the one without a language, else the first. A document that is no RSS feed
// or no well-formed XML is an error whose text names the line.
std::expected<Appcast, QString> parseAppcast(const QByteArray& data, const QUrl& feedUrl = {},
                                             const QString& language = {});

// The newest item that may be offered to a running build: on the default channel or one of the
// allowed ones, needing no newer system and no hardware but `architecture`, and newer than the
// build. Among equal versions the first in the feed wins.
std::optional<AppcastItem> bestValidUpdate(const Appcast& appcast, const QString& currentBuild,
                                           const QString& systemVersion,
                                           const QSet<QString>& allowedChannels = {},
                                           const QString& architecture = {});

}  // namespace Platform
