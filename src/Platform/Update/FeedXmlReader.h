#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace Platform {

// Reads the XML of an update feed without recursing per element and within bounds, so a hostile
// feed is a broken feed rather than a crash or a freeze. Going past a bound, or a document type
// declaration anywhere (a feed needs none, and its entities are how text gets amplified), ends
// the reading with an error, as broken XML does.
class FeedXmlReader {
public:
    // Elements nested deeper than this, the root counting as 1, make the feed broken.
    static constexpr int deepestNesting = 64;
    // More text than this, in UTF-16 units across every element read, makes the feed broken.
    static constexpr qsizetype mostText = 4 * 1024 * 1024;
    // An element with more attributes than this makes the feed broken; the parser's time grows
    // with the square of an element's attributes (real feeds have about ten).
    static constexpr int mostAttributes = 64;

    explicit FeedXmlReader(const QByteArray& data);

    // The underlying reader, for names, attributes, position and errors.
    const QXmlStreamReader& xml() const { return xml_; }

    // As QXmlStreamReader's functions of the same names.
    bool readNextStartElement();
    void skipCurrentElement();
    // The current element's text; with children, theirs too. Empty after an error.
    QString readElementText(bool includeChildren = true);
    // Reads on to the end of the document, so that what follows the root is checked too.
    void readToEnd();

    bool hasError() const { return xml_.hasError(); }
    // The line the error was found on.
    qint64 errorLine() const { return crowdedLine_ ? crowdedLine_ : xml_.lineNumber(); }

private:
    QXmlStreamReader::TokenType readNext();

    QXmlStreamReader xml_;
    int depth_ = 0;
    qsizetype text_ = 0;
    qint64 crowdedLine_ = 0;  // of an element with too many attributes
};

}  // namespace Platform
