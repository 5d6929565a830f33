/*
 * Wraps QXmlStreamReader so that every token passes through readNext, which counts depth, rejects
 * a DTD and turns any excess into a reader error. Before any parsing, the constructor prescans the
 * data for a tag with too many attributes; if it finds one, it raises the error up front and
 * remembers the line for errorLine. The public readers all loop over readNext rather than the
 * underlying reader's own versions, which keeps the depth count and the text budget exact, and
 * each stops at the first Invalid token. The text budget covers the whole document, not each
 * element.
 */
#include "Platform/Update/FeedXmlReader.h"

#include <QStringDecoder>

namespace Platform {

namespace {

// The line of the first start tag with more attributes than `most`, or 0. Counts the "=" of
// each tag outside quoted values, and skips comments, CDATA sections, processing instructions,
// declarations and end tags, all in one pass.
qint64 lineOfCrowdedTag(QStringView text, int most) {
    qsizetype at = 0;
    const auto skipPast = [&](QStringView end) {
        const qsizetype found = text.indexOf(end, at);
        at = found < 0 ? text.size() : found + end.size();
    };
    // Each branch leaves at just past what it consumed, so the search resumes after it; an
    // unclosed comment or section ends the scan.
    while ((at = text.indexOf(u'<', at)) >= 0) {
        const qsizetype tag = at;
        const QStringView rest = text.mid(at);
        if (rest.startsWith(u"<!--")) {
            skipPast(u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            skipPast(u"]]>");
        } else if (rest.startsWith(u"<?")) {
            skipPast(u"?>");
        } else if (rest.startsWith(u"<!") || rest.startsWith(u"</")) {
            skipPast(u">");
        } else {
            int attributes = 0;
            QChar quote;
            // Walks to the first '>' outside quotes, counting only '=' outside quoted values. With
            // most 2, <a x="1=2" y='3' z=4> fails at z's '=' and gives the number of newlines
            // before the tag, plus one.
            for (++at; at < text.size() && (!quote.isNull() || text[at] != u'>'); ++at) {
                const QChar c = text[at];
                if (!quote.isNull())
                    quote = c == quote ? QChar() : quote;
                else if (c == u'"' || c == u'\'')
                    quote = c;
                else if (c == u'=' && ++attributes > most)
                    return text.left(tag).count(u'\n') + 1;
            }
        }
    }
    return 0;
}

// The feed as characters, enough to find its markup: UTF-16 and UTF-32 are decoded; in the
// other encodings a feed may declare, markup characters are single bytes as in ASCII.
QString markupOf(const QByteArray& data) {
    // Detects by byte-order mark or by how a leading '<' is laid out. UTF-8 and undetected data go
    // through Latin-1, which maps each byte to one character, so ASCII markup and newlines keep
    // their places.
    const auto encoding = QStringConverter::encodingForData(data, u'<');
    if (encoding && *encoding != QStringConverter::Utf8)
        return QStringDecoder(*encoding).decode(data);
    return QString::fromLatin1(data);
}

}  // namespace

FeedXmlReader::FeedXmlReader(const QByteArray& data) : xml_(data) {
    // The error is raised before the first token is read, so parsing does not go on over a crowded
    // feed.
    crowdedLine_ = lineOfCrowdedTag(markupOf(data), mostAttributes);
    if (crowdedLine_)
        xml_.raiseError(
            QStringLiteral("an element has more than %1 attributes").arg(mostAttributes));
}

QXmlStreamReader::TokenType FeedXmlReader::readNext() {
    const QXmlStreamReader::TokenType token = xml_.readNext();
    switch (token) {
        case QXmlStreamReader::DTD:
            xml_.raiseError(QStringLiteral("the feed has a document type declaration"));
            // Returning Invalid stops every loop in this class at once.
            return QXmlStreamReader::Invalid;
        case QXmlStreamReader::StartElement:
            // The root is level 1, so an element at level 65 fails; EndElement undoes the count.
            if (++depth_ > deepestNesting) {
                xml_.raiseError(QStringLiteral("the feed nests elements deeper than %1 levels")
                                    .arg(deepestNesting));
                return QXmlStreamReader::Invalid;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth_;
            break;
        default:
            break;
    }
    return token;
}

bool FeedXmlReader::readNextStartElement() {
    while (readNext() != QXmlStreamReader::Invalid) {
        // Like Qt's version, it stops at the end of the current element, so callers loop once per
        // parent.
        if (xml_.isEndElement() || xml_.isEndDocument()) return false;
        if (xml_.isStartElement()) return true;
    }
    return false;
}

void FeedXmlReader::skipCurrentElement() {
    // Starts at 1 for the current element; nested starts add to the count, so the loop ends on the
    // matching end tag, or early with the reader in error.
    for (int open = 1; open > 0;) {
        const QXmlStreamReader::TokenType token = readNext();
        if (token == QXmlStreamReader::Invalid) return;
        if (token == QXmlStreamReader::StartElement) ++open;
        if (token == QXmlStreamReader::EndElement) --open;
    }
}

QString FeedXmlReader::readElementText(bool includeChildren) {
    QString text;
    for (int open = 1; open > 0;) {
        switch (readNext()) {
            case QXmlStreamReader::Invalid:
                return {};
            case QXmlStreamReader::StartElement:
                ++open;
                break;
            case QXmlStreamReader::EndElement:
                --open;
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                // Text inside children is neither kept nor charged against the budget when they
                // are excluded.
                if (open > 1 && !includeChildren) break;
                // text_ keeps running across calls, so many small elements reach the limit
                // together.
                text_ += xml_.text().size();
                if (text_ > mostText) {
                    xml_.raiseError(QStringLiteral("the feed holds more than %1 characters of text")
                                        .arg(mostText));
                    return {};
                }
                text += xml_.text();
                break;
            default:
                break;
        }
    }
    return text;
}

void FeedXmlReader::readToEnd() {
    // Stops at the end of the document or at the first error, which may lie after the root
    // element.
    while (!xml_.atEnd() && readNext() != QXmlStreamReader::Invalid) {
    }
}

}  // namespace Platform
