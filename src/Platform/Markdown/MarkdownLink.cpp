/*
 * Walks a document's blocks and their fragments once, keeping two positions side by side: the
 * document position each fragment reports, and a running count of the text as written, summed from
 * each fragment's written text. Anchor fragments with a non-empty target become links. A link that
 * starts where the previous one ends and has the same target extends it instead.
 */
#include "Platform/Markdown/MarkdownLink.h"

#include <QTextBlock>
#include <QTextDocument>

#include "Platform/Markdown/MarkdownEmoji.h"
#include "Platform/Markdown/MarkdownWordBreaks.h"

namespace Platform {

std::vector<MarkdownLink> MarkdownLink::in(const QTextDocument& document, bool withoutWordBreaks) {
    std::vector<MarkdownLink> links;
    int written = 0;  // the length of the text as written so far
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each block after the first adds one written character, so a link in the second block
        // starts after the first block's text plus that one line.
        if (block != document.begin()) ++written;  // the line between paragraphs
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = writtenText(fragment);
            if (withoutWordBreaks) text.remove(wordBreak);
            // Counted before the anchor check, so text outside links still moves the written
            // positions of later links.
            const int textStart = written;
            written += int(text.size());
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty()) continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            // Example: emphasis splits a link into fragments at 10–14 and 14–18 with one target;
            // the second extends the first to 10–18 and the texts join.
            if (!links.empty() && links.back().end == start &&
                links.back().target == format.anchorHref()) {
                links.back().end = end;
                links.back().textEnd = written;
                links.back().text += text;
            } else {
                links.push_back({start, end, textStart, written, format.anchorHref(), text});
            }
        }
    }
    return links;
}

}  // namespace Platform
