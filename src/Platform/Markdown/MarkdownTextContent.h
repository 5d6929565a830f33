#pragma once

#include <QFont>
#include <QSizeF>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QTextDocument;

namespace Platform {

// The text of a Markdown text block kept between layouts: its paragraphs with their formats
// and the pictures they show, without the weight of a document.
struct MarkdownTextContent {
    struct Paragraph {
        QTextBlockFormat format;
        QTextCharFormat charFormat;
        std::vector<std::pair<QString, QTextCharFormat>> fragments;
    };

    QFont font;  // the document's default font
    std::vector<Paragraph> paragraphs;
    std::vector<std::pair<QUrl, QVariant>> images;

    static MarkdownTextContent of(const QTextDocument& document);
    // Writes the content into an empty document.
    void fill(QTextDocument& document) const;
    bool holdsObjectOfType(int type) const;

    struct Extent {
        QSizeF unwrapped;                 // the widest line and the height, without wrapping
        std::optional<qreal> widestWord;  // wrapped at word boundaries as narrow as it goes
    };
    // The text's extent as a document without margins lays it out, using text layouts alone:
    // a document costs several times as much to lay out. Nothing for text whose layout only a
    // document knows: pictures and emoji objects, block margins, indents and tab stops, and line
    // heights other than single and added distance; no widest word for text with tabs.
    std::optional<Extent> extent(bool withWidestWord) const;
};

}  // namespace Platform
