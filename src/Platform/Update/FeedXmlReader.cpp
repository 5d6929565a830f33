#include "Platform/Update/FeedXmlReader.h"

namespace Platform {

QXmlStreamReader::TokenType FeedXmlReader::readNext() {
    const QXmlStreamReader::TokenType token = xml_.readNext();
    switch (token) {
        case QXmlStreamReader::DTD:
            xml_.raiseError(QStringLiteral("the feed has a document type declaration"));
            return QXmlStreamReader::Invalid;
        case QXmlStreamReader::StartElement:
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
        if (xml_.isEndElement() || xml_.isEndDocument()) return false;
        if (xml_.isStartElement()) return true;
    }
    return false;
}

void FeedXmlReader::skipCurrentElement() {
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
                if (open > 1 && !includeChildren) break;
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
    while (!xml_.atEnd() && readNext() != QXmlStreamReader::Invalid) {
    }
}

}  // namespace Platform
