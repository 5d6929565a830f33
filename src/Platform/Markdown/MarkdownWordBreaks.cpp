/*
 * Puts zero-width spaces between the grapheme clusters of words longer than longWordLength,
 * editing the paragraphs' fragments in place. For each paragraph it joins the fragment texts,
 * finds the break positions in the joined text, then walks the fragments with a running offset and
 * splices the breaks into each fragment's text.
 */
#include "Platform/Markdown/MarkdownWordBreaks.h"

#include <QTextBoundaryFinder>
#include <optional>
#include <vector>

namespace Platform {

namespace {

// A break counts as a separator, so a word broken once is a row of one-grapheme pieces and a
// second pass finds nothing to break.
bool separatesWords(QChar character) {
    return character.isSpace() || character == wordBreak;
}

// The positions inside the paragraph's long words before which a break goes: every grapheme
// boundary but the word's first.
std::vector<qsizetype> breakPositions(const QString& text) {
    std::vector<qsizetype> positions;
    std::optional<QTextBoundaryFinder> graphemes;
    for (qsizetype start = 0; start < text.size();) {
        if (separatesWords(text[start])) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !separatesWords(text[end])) ++end;
        // Example: a word of 101 UTF-16 units gets breaks, one of 100 does not. The grapheme
        // finder is made once, on the first long word of the paragraph.
        if (end - start > longWordLength) {
            if (!graphemes) graphemes.emplace(QTextBoundaryFinder::Grapheme, text);
            graphemes->setPosition(start);
            // The first boundary after the word's start follows its first grapheme, so no break
            // goes before the word; stopping below `end` puts none after its last, and -1 at the
            // text's end also stops the loop.
            for (qsizetype at = graphemes->toNextBoundary(); at > 0 && at < end;
                 at = graphemes->toNextBoundary())
                positions.push_back(at);
        }
        start = end;
    }
    return positions;
}

}  // namespace

bool breakLongWords(MarkdownTextContent& content) {
    bool broke = false;
    for (MarkdownTextContent::Paragraph& paragraph : content.paragraphs) {
        QString text;
        for (const auto& [run, format] : paragraph.fragments) text += run;
        const std::vector<qsizetype> positions = breakPositions(text);
        if (positions.empty()) continue;
        broke = true;
        auto next = positions.begin();
        qsizetype offset = 0;
        for (auto& [run, format] : paragraph.fragments) {
            const qsizetype end = offset + run.size();
            // A picture's or an emoji's fragment holds only placeholders: no break goes into it.
            if (format.objectType() != QTextFormat::NoObject) {
                while (next != positions.end() && *next < end) ++next;
                offset = end;
                continue;
            }
            QString broken;
            broken.reserve(run.size() * 2);
            qsizetype copied = offset;
            // Positions ascend and the iterator carries over between fragments; a position at a
            // fragment's own start puts the break at the front of that fragment.
            for (; next != positions.end() && *next < end; ++next) {
                broken += QStringView(text).sliced(copied, *next - copied);
                broken += wordBreak;
                copied = *next;
            }
            broken += QStringView(text).sliced(copied, end - copied);
            run = std::move(broken);
            offset = end;
        }
    }
    return broke;
}

}  // namespace Platform
