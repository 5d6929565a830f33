#include "Platform/Update/Appcast.h"

#include "Platform/Update/FeedXmlReader.h"
#include "Platform/Update/Version.h"

namespace Platform {

namespace {

const QString feedNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

bool isFeedElement(const FeedXmlReader& reader, QStringView name) {
    return reader.xml().namespaceUri() == feedNamespace && reader.xml().name() == name;
}

bool isPlainElement(const FeedXmlReader& reader, QStringView name) {
    return reader.xml().namespaceUri().isEmpty() && reader.xml().name() == name;
}

QUrl resolve(const QUrl& base, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    const QUrl url(trimmed);
    return base.isEmpty() ? url : base.resolved(url);
}

void readEnclosure(FeedXmlReader& xml, const QUrl& base, AppcastItem& item) {
    const QXmlStreamAttributes attributes = xml.xml().attributes();
    item.downloadUrl = resolve(base, attributes.value("url").toString());
    item.length = attributes.value("length").toLongLong();
    item.mimeType = attributes.value("type").toString();
    if (attributes.hasAttribute(feedNamespace, "version"))
        item.version = attributes.value(feedNamespace, "version").toString().trimmed();
    if (attributes.hasAttribute(feedNamespace, "shortVersionString"))
        item.shortVersionString =
            attributes.value(feedNamespace, "shortVersionString").toString().trimmed();
    xml.skipCurrentElement();
}

AppcastItem readItem(FeedXmlReader& xml, const QUrl& base) {
    AppcastItem item;
    // Elements win over the enclosure's attributes, whichever comes first.
    QString elementVersion, elementShortVersion;
    while (xml.readNextStartElement()) {
        const auto text = [&xml] { return xml.readElementText().trimmed(); };
        if (isPlainElement(xml, u"title"))
            item.title = text();
        else if (isPlainElement(xml, u"link"))
            item.infoUrl = resolve(base, text());
        else if (isPlainElement(xml, u"description"))
            item.itemDescription = text();
        else if (isPlainElement(xml, u"pubDate"))
            item.date = QDateTime::fromString(text(), Qt::RFC2822Date);
        else if (isPlainElement(xml, u"enclosure"))
            readEnclosure(xml, base, item);
        else if (isFeedElement(xml, u"version"))
            elementVersion = text();
        else if (isFeedElement(xml, u"shortVersionString"))
            elementShortVersion = text();
        else if (isFeedElement(xml, u"releaseNotesLink"))
            item.releaseNotesUrl = resolve(base, text());
        else if (isFeedElement(xml, u"minimumSystemVersion"))
            item.minimumSystemVersion = text();
        else if (isFeedElement(xml, u"channel"))
            item.channel = text();
        else
            xml.skipCurrentElement();
    }
    if (!elementVersion.isEmpty()) item.version = elementVersion;
    if (!elementShortVersion.isEmpty()) item.shortVersionString = elementShortVersion;
    return item;
}

void readChannel(FeedXmlReader& xml, const QUrl& base, Appcast& appcast) {
    while (xml.readNextStartElement()) {
        if (isPlainElement(xml, u"title")) {
            appcast.title = xml.readElementText(false).trimmed();
        } else if (isPlainElement(xml, u"item")) {
            AppcastItem item = readItem(xml, base);
            if (!item.version.isEmpty()) appcast.items.push_back(std::move(item));
        } else {
            xml.skipCurrentElement();
        }
    }
}

}  // namespace

std::expected<Appcast, QString> parseAppcast(const QByteArray& data, const QUrl& feedUrl) {
    FeedXmlReader xml(data);
    Appcast appcast;
    if (xml.readNextStartElement()) {
        if (!isPlainElement(xml, u"rss"))
            return std::unexpected(QStringLiteral("the document is no RSS feed"));
        bool sawChannel = false;
        while (xml.readNextStartElement()) {
            if (isPlainElement(xml, u"channel")) {
                sawChannel = true;
                readChannel(xml, feedUrl, appcast);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (!xml.hasError() && !sawChannel)
            return std::unexpected(QStringLiteral("the feed has no channel"));
    }
    // Reading on to the end finds what follows the root element too (a second root, junk).
    xml.readToEnd();
    if (xml.hasError())
        return std::unexpected(
            QStringLiteral("line %1: %2").arg(xml.xml().lineNumber()).arg(xml.xml().errorString()));
    return appcast;
}

std::optional<AppcastItem> bestValidUpdate(const Appcast& appcast, const QString& currentBuild,
                                           const QString& systemVersion,
                                           const QSet<QString>& allowedChannels) {
    const AppcastItem* best = nullptr;
    for (const AppcastItem& item : appcast.items) {
        if (!item.channel.isEmpty() && !allowedChannels.contains(item.channel)) continue;
        if (!item.minimumSystemVersion.isEmpty() &&
            compareVersions(item.minimumSystemVersion, systemVersion) > 0)
            continue;
        if (!best || compareVersions(item.version, best->version) > 0) best = &item;
    }
    if (!best || compareVersions(best->version, currentBuild) <= 0) return std::nullopt;
    return *best;
}

}  // namespace Platform
