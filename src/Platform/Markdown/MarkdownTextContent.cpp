/*
 * Copies a document's paragraphs, fragments and image resources into plain vectors with of(),
 * writes them back into an empty document with fill(), and measures them with extent() without
 * building a document at all. of() and fill() mirror each other: of() walks blocks and fragments
 * in document order, and fill() replays that order, putting the first paragraph's formats on the
 * document's existing block and opening a new block for each later one. extent() returns nothing
 * as soon as it meets a picture, an emoji object or a block format that a bare text layout cannot
 * reproduce, leaving the measurement to a document.
 */
#include "Platform/Markdown/MarkdownTextContent.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Markdown/MarkdownEmoji.h"

namespace Platform {

namespace {

// The block formats that extent() can measure with a bare text layout: no margins, indents or tab
// stops, and a line height that is either single or an added distance, which extent() adds to each
// line itself.
bool plainBlockFormat(const QTextBlockFormat& format) {
    const int lineHeight = format.lineHeightType();
    return format.topMargin() == 0 && format.bottomMargin() == 0 && format.leftMargin() == 0 &&
           format.rightMargin() == 0 && format.indent() == 0 && format.textIndent() == 0 &&
           format.tabPositions().isEmpty() &&
           (lineHeight == QTextBlockFormat::SingleHeight ||
            lineHeight == QTextBlockFormat::LineDistanceHeight);
}

}  // namespace

// Each fragment keeps its text and character format in order; each image fragment also records the
// document's resource under its name so that fill() can add it back to a new document. A picture
// shown twice is recorded twice.
MarkdownTextContent MarkdownTextContent::of(const QTextDocument& document) {
    MarkdownTextContent content{document.defaultFont(), {}, {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph{block.blockFormat(), block.charFormat(), {}};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            paragraph.fragments.emplace_back(fragment.text(), format);
            if (format.isImageFormat()) {
                const QUrl name(format.toImageFormat().name());
                content.images.emplace_back(name,
                                            document.resource(QTextDocument::ImageResource, name));
            }
        }
        content.paragraphs.push_back(std::move(paragraph));
    }
    return content;
}

void MarkdownTextContent::fill(QTextDocument& document) const {
    if (document.defaultFont() != font) document.setDefaultFont(font);
    if (holdsObjectOfType(emojiObjectType)) handleEmojiObjects(document);
    for (const auto& [name, image] : images)
        document.addResource(QTextDocument::ImageResource, name, image);
    // A new document already holds one empty block, so the first paragraph takes over that block's
    // formats instead of inserting a block, which would leave an empty paragraph on top.
    QTextCursor cursor(&document);
    // The whole insertion is one edit block, so the document sees it as a single change.
    cursor.beginEditBlock();
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& paragraph = paragraphs[i];
        if (i == 0) {
            cursor.setBlockFormat(paragraph.format);
            cursor.setBlockCharFormat(paragraph.charFormat);
        } else {
            cursor.insertBlock(paragraph.format, paragraph.charFormat);
        }
        for (const auto& [text, format] : paragraph.fragments) cursor.insertText(text, format);
    }
    cursor.endEditBlock();
}

bool MarkdownTextContent::holdsObjectOfType(int type) const {
    return std::any_of(paragraphs.begin(), paragraphs.end(), [type](const Paragraph& paragraph) {
        return std::any_of(
            paragraph.fragments.begin(), paragraph.fragments.end(),
            [type](const auto& fragment) { return fragment.second.objectType() == type; });
    });
}

// Example: two single-height paragraphs whose lines measure 15.3 px (ascent, descent and leading)
// each round up to 16, giving a height of 32; with a line distance of 4 each line adds 20, giving
// 40. The width is the widest line's natural width.
std::optional<MarkdownTextContent::Extent> MarkdownTextContent::extent(bool withWidestWord) const {
    if (!images.empty() || holdsObjectOfType(emojiObjectType)) return std::nullopt;
    Extent extent{QSizeF(0, 0), std::nullopt};
    qreal widestWord = 0;
    bool hasTabs = false;
    for (const Paragraph& paragraph : paragraphs) {
        if (!plainBlockFormat(paragraph.format)) return std::nullopt;
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const auto& [run, format] : paragraph.fragments) {
            formats.append({int(text.size()), int(run.size()), format});
            text += run;
        }
        // An empty paragraph is as tall as the font of its block.
        QTextLayout layout(text, paragraph.charFormat.font().resolve(font));
        // Each range starts at the length of the text joined so far, so the formats index the
        // concatenated paragraph text.
        layout.setFormats(formats);
        const qreal lineDistance =
            paragraph.format.lineHeightType() == QTextBlockFormat::LineDistanceHeight
                ? paragraph.format.lineHeight()
                : 0;
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Without wrapping and with the widest possible line, a new line starts only where the
            // paragraph holds a forced line separator.
            line.setLineWidth(std::numeric_limits<int>::max());
            line.setLeadingIncluded(true);
            // A document rounds each line up to whole pixels before adding the line distance.
            extent.unwrapped.rheight() +=
                std::ceil(line.ascent() + line.descent() + line.leading()) + lineDistance;
            extent.unwrapped.setWidth(std::max(extent.unwrapped.width(), line.naturalTextWidth()));
        }
        layout.endLayout();
        // Once a paragraph with a tab is seen, no later paragraph measures its words and the
        // result carries no widest word.
        hasTabs = hasTabs || text.contains('\t');
        if (!withWidestWord || hasTabs) continue;
        // One word a line.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // At a width of 1, word wrapping puts every word on a line of its own (a word wider
            // than the line overflows rather than breaking), so the widest line is the widest
            // word.
            line.setLineWidth(1);
            widestWord = std::max(widestWord, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    if (withWidestWord && !hasTabs) extent.widestWord = widestWord;
    return extent;
}

}  // namespace Platform
