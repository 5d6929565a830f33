/*
 * Turns the bytes of an RSS update feed into an Appcast, and later picks from it the release to
 * offer. parseAppcast drives a FeedXmlReader through the root, each channel and each item.
 * readItem gathers an item's fields, its enclosures and its per-language notes links, then settles
 * which enclosure and which link to keep. Items reach the Appcast in feed order. bestValidUpdate
 * filters them by channel, architecture and system version, and keeps the newest one that is newer
 * than the running build. All reading goes through FeedXmlReader, so going past any of its bounds
 * ends the parse as an XML error.
 */
#include "Platform/Update/Appcast.h"

#include <algorithm>

#include "Platform/Update/FeedXmlReader.h"
#include "Platform/Update/Version.h"

namespace Platform {

namespace {

// The namespace URI of the feed's own elements and attributes. Matching is by URI, so the prefix a
// feed binds to it does not matter.
const QString feedNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// True only for an element in the feed namespace with this local name.
bool isFeedElement(const FeedXmlReader& reader, QStringView name) {
    return reader.xml().namespaceUri() == feedNamespace && reader.xml().name() == name;
}

// RSS elements carry no namespace, so an element named title in some other namespace is not taken
// for the item's title.
bool isPlainElement(const FeedXmlReader& reader, QStringView name) {
    return reader.xml().namespaceUri().isEmpty() && reader.xml().name() == name;
}

// Blank text gives an empty URL rather than the base, so a blank link leaves its field empty. With
// no base (parsing without a feed address) a relative address stays relative; with one,
// "update.tar" resolves into the feed's own directory.
QUrl resolve(const QUrl& base, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    const QUrl url(trimmed);
    return base.isEmpty() ? url : base.resolved(url);
}

// One enclosure's attributes, held until the item's end decides which enclosure is kept.
struct Enclosure {
    QUrl url;
    qint64 length = 0;
    QString mimeType;
    QString system;  // empty: any
    QString version, shortVersion;
};

// Attributes are read before the skip, because skipping moves the reader past the element; any
// children of the enclosure are ignored. A missing or non-numeric length reads as 0.
Enclosure readEnclosure(FeedXmlReader& xml, const QUrl& base) {
    const QXmlStreamAttributes attributes = xml.xml().attributes();
    Enclosure enclosure{resolve(base, attributes.value("url").toString()),
                        attributes.value("length").toLongLong(),
                        attributes.value("type").toString(),
                        attributes.value(feedNamespace, "os").toString().trimmed(),
                        attributes.value(feedNamespace, "version").toString().trimmed(),
                        attributes.value(feedNamespace, "shortVersionString").toString().trimmed()};
    xml.skipCurrentElement();
    return enclosure;
}

// The enclosure naming this system, else the first naming none; nothing when all are for others.
const Enclosure* enclosureForThisSystem(const std::vector<Enclosure>& enclosures) {
    // Only the first enclosure without a system is remembered, and an exact match still wins over
    // it. For example, enclosures [none, "windows", "Linux"] give the third.
    const Enclosure* any = nullptr;
    for (const Enclosure& enclosure : enclosures) {
        if (enclosure.system.compare(thisOperatingSystem, Qt::CaseInsensitive) == 0)
            return &enclosure;
        if (enclosure.system.isEmpty() && !any) any = &enclosure;
    }
    return any;
}

// "en" of "en", "en-US" and "en_US".
QString primaryLanguage(const QString& tag) {
    // Takes what comes before the first '-', then what comes before the first '_'. So "pt_BR" and
    // "PT-br" both give "pt", and an empty tag gives empty.
    return tag.section(u'-', 0, 0).section(u'_', 0, 0).trimmed().toLower();
}

struct NotesLink {
    QString language;
    QUrl url;
};

// The link in the user's language, else the one without a language, else the first.
QUrl notesLinkFor(const std::vector<NotesLink>& links, const QString& language) {
    // If no language is wanted, the first lookup is skipped, because it would match a link that
    // has no language. Example: with links [("de", a), ("", b), ("en-US", c)], language "en_GB"
    // gives c and "fr" gives b; without a language-less link, "fr" would give a.
    if (links.empty()) return {};
    const QString wanted = primaryLanguage(language);
    const auto inLanguage = [&](const QString& linkLanguage) {
        // Compares each link's primary language, so a link marked "EN-us" matches "en".
        return std::ranges::find(links, linkLanguage, [](const NotesLink& link) {
            return primaryLanguage(link.language);
        });
    };
    if (auto link = inLanguage(wanted); !wanted.isEmpty() && link != links.end()) return link->url;
    if (auto link = inLanguage(QString()); link != links.end()) return link->url;
    return links.front().url;
}

// An item whose enclosures are all for other systems is nothing.
std::optional<AppcastItem> readItem(FeedXmlReader& xml, const QUrl& base, const QString& language) {
    // Fields are filled as their elements arrive, in any order; a repeated element overwrites the
    // earlier one, while enclosures and notes links collect every occurrence.
    AppcastItem item;
    std::vector<Enclosure> enclosures;
    std::vector<NotesLink> notesLinks;
    // Elements win over the enclosure's attributes, whichever comes first.
    QString elementVersion, elementShortVersion;
    // Ends at the item's end tag or at an error. Either way readNextStartElement returns false,
    // and parseAppcast reports the error.
    while (xml.readNextStartElement()) {
        // Reads the text of the element and its children and leaves the reader on its end tag, so
        // every branch consumes its element whole.
        const auto text = [&xml] { return xml.readElementText().trimmed(); };
        if (isPlainElement(xml, u"title")) {
            item.title = text();
        } else if (isPlainElement(xml, u"link")) {
            item.infoUrl = resolve(base, text());
        } else if (isPlainElement(xml, u"description")) {
            item.itemDescription = text();
        } else if (isPlainElement(xml, u"pubDate")) {
            // An unparsable date gives an invalid QDateTime, not an error.
            item.date = QDateTime::fromString(text(), Qt::RFC2822Date);
        } else if (isPlainElement(xml, u"enclosure")) {
            enclosures.push_back(readEnclosure(xml, base));
        } else if (isFeedElement(xml, u"version")) {
            elementVersion = text();
        } else if (isFeedElement(xml, u"shortVersionString")) {
            elementShortVersion = text();
        } else if (isFeedElement(xml, u"releaseNotesLink")) {
            // Looked up by the qualified name "xml:lang" as written in the feed.
            const QString linkLanguage =
                xml.xml().attributes().value(QStringLiteral("xml:lang")).toString();
            notesLinks.push_back({linkLanguage, resolve(base, text())});
        } else if (isFeedElement(xml, u"minimumSystemVersion")) {
            item.minimumSystemVersion = text();
        } else if (isFeedElement(xml, u"hardwareRequirements")) {
            // For example, " arm64, ,x86_64" gives arm64 and x86_64: empty pieces are dropped and
            // the names are trimmed.
            for (const QString& requirement : text().split(u',', Qt::SkipEmptyParts))
                if (!requirement.trimmed().isEmpty())
                    item.hardwareRequirements << requirement.trimmed();
        } else if (isFeedElement(xml, u"channel")) {
            item.channel = text();
        } else {
            // Unknown elements, feed-namespace ones included, are skipped together with their
            // children.
            xml.skipCurrentElement();
        }
    }
    // An item with no enclosures is kept without a download; one whose enclosures all name other
    // systems is dropped.
    if (!enclosures.empty()) {
        const Enclosure* enclosure = enclosureForThisSystem(enclosures);
        if (!enclosure) return std::nullopt;
        item.downloadUrl = enclosure->url;
        item.length = enclosure->length;
        item.mimeType = enclosure->mimeType;
        item.version = enclosure->version;
        item.shortVersionString = enclosure->shortVersion;
    }
    // Non-empty elements override the chosen enclosure's attributes, whichever came first in the
    // item.
    if (!elementVersion.isEmpty()) item.version = elementVersion;
    if (!elementShortVersion.isEmpty()) item.shortVersionString = elementShortVersion;
    item.releaseNotesUrl = notesLinkFor(notesLinks, language);
    return item;
}

// Fills the channel's title and items. With several channels, the items append in order and the
// last title wins.
void readChannel(FeedXmlReader& xml, const QUrl& base, const QString& language, Appcast& appcast) {
    while (xml.readNextStartElement()) {
        if (isPlainElement(xml, u"title")) {
            // The title's text leaves out any child elements.
            appcast.title = xml.readElementText(false).trimmed();
        } else if (isPlainElement(xml, u"item")) {
            std::optional<AppcastItem> item = readItem(xml, base, language);
            // An item with no version, from either an element or the enclosure, is dropped, since
            // it cannot be compared with a build.
            if (item && !item->version.isEmpty()) appcast.items.push_back(std::move(*item));
        } else {
            xml.skipCurrentElement();
        }
    }
}

}  // namespace

std::expected<Appcast, QString> parseAppcast(const QByteArray& data, const QUrl& feedUrl,
                                             const QString& language) {
    FeedXmlReader xml(data);
    Appcast appcast;
    // A document with no start element falls through to the error check below.
    if (xml.readNextStartElement()) {
        if (!isPlainElement(xml, u"rss"))
            return std::unexpected(QStringLiteral("the document is no RSS feed"));
        bool sawChannel = false;
        while (xml.readNextStartElement()) {
            if (isPlainElement(xml, u"channel")) {
                sawChannel = true;
                readChannel(xml, feedUrl, language, appcast);
            } else {
                xml.skipCurrentElement();
            }
        }
        // A missing channel is reported only when the XML read without error, so an XML error
        // takes precedence and names its line.
        if (!xml.hasError() && !sawChannel)
            return std::unexpected(QStringLiteral("the feed has no channel"));
    }
    // Reading on to the end finds what follows the root element too (a second root, junk).
    xml.readToEnd();
    // The line is that of the crowded tag when the attribute check failed, otherwise where the
    // reader stopped.
    if (xml.hasError())
        return std::unexpected(
            QStringLiteral("line %1: %2").arg(xml.errorLine()).arg(xml.xml().errorString()));
    return appcast;
}

std::optional<AppcastItem> bestValidUpdate(const Appcast& appcast, const QString& currentBuild,
                                           const QString& systemVersion,
                                           const QSet<QString>& allowedChannels,
                                           const QString& architecture) {
    const AppcastItem* best = nullptr;
    for (const AppcastItem& item : appcast.items) {
        // An empty channel is the default channel and always passes; a named one must be in the
        // set, so with an empty set only default-channel items pass.
        if (!item.channel.isEmpty() && !allowedChannels.contains(item.channel)) continue;
        // all_of is true for an empty list, so an item with no requirements passes; otherwise
        // every requirement must equal the architecture, ignoring case.
        if (!std::ranges::all_of(item.hardwareRequirements, [&](const QString& requirement) {
                return requirement.compare(architecture, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // An item is skipped only when its minimum is newer than the system; an equal version
        // passes.
        if (!item.minimumSystemVersion.isEmpty() &&
            compareVersions(item.minimumSystemVersion, systemVersion) > 0)
            continue;
        // The comparison is strict, so among equal versions the first in feed order stays.
        if (!best || compareVersions(item.version, best->version) > 0) best = &item;
    }
    // The best item is chosen first and only then compared with the build. For example, with items
    // 120 and 130 and build 130, 130 is best but not newer, so nothing is offered.
    if (!best || compareVersions(best->version, currentBuild) <= 0) return std::nullopt;
    return *best;
}

}  // namespace Platform
