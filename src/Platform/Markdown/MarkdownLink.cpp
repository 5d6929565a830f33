#include "Platform/Markdown/MarkdownLink.h"

#include <QTextBlock>
#include <QTextDocument>

#include "Platform/Markdown/MarkdownEmoji.h"

namespace Platform {

std::vector<MarkdownLink> MarkdownLink::in(const QTextDocument& document) {
    std::vector<MarkdownLink> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor() || format.anchorHref().isEmpty()) continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            const QString text = writtenText(fragment);
            if (!links.empty() && links.back().end == start &&
                links.back().target == format.anchorHref()) {
                links.back().end = end;
                links.back().text += text;
            } else {
                links.push_back({start, end, format.anchorHref(), text});
            }
        }
    }
    return links;
}

}  // namespace Platform
