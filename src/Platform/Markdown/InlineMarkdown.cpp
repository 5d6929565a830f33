/*
 * Turns a short Markdown text into the small HTML subset that a rich-text label shows: the text is
 * parsed with the strikethrough and autolink extensions, and the tree is walked recursively. Text
 * and code literals are HTML-escaped; emphasis, strong text, strikethrough and links map to tags;
 * paragraphs after the first are preceded by a blank line; any other node contributes only its
 * children's output.
 */
#include "Platform/Markdown/InlineMarkdown.h"

#include <cmark-gfm.h>

#include <array>

#include "Platform/Markdown/CmarkDocument.h"

namespace Platform {

namespace {

QString literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    // A node without a literal yields an empty string.
    return text ? QString::fromUtf8(text).toHtmlEscaped() : QString();
}

void appendHtml(QString& html, cmark_node* parent) {
    for (cmark_node* node = cmark_node_first_child(parent); node; node = cmark_node_next(node)) {
        // Recurses into the current node's children between the opening and closing tags.
        const auto wrapped = [&](const char* tag) {
            html += QString("<%1>").arg(QLatin1String(tag));
            appendHtml(html, node);
            html += QString("</%1>").arg(QLatin1String(tag));
        };
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
                html += literal(node);
                break;
            case CMARK_NODE_HTML_INLINE:  // raw HTML is not shown, as in MarkdownView
                break;
            case CMARK_NODE_SOFTBREAK:
            // Parsed with CMARK_OPT_HARDBREAKS, so every newline in the text becomes a line break
            // here.
            case CMARK_NODE_LINEBREAK:
                html += "<br>";
                break;
            case CMARK_NODE_CODE:
                html += "<code>" + literal(node) + "</code>";
                break;
            case CMARK_NODE_EMPH:
                wrapped("i");
                break;
            case CMARK_NODE_STRONG:
                wrapped("b");
                break;
            case CMARK_NODE_LINK: {
                const QString url = QString::fromUtf8(cmark_node_get_url(node));
                // The URL is escaped so that a quote inside it cannot end the attribute early.
                html += "<a href=\"" + url.toHtmlEscaped() + "\">";
                appendHtml(html, node);
                html += "</a>";
                break;
            }
            case CMARK_NODE_PARAGRAPH:
                // The first paragraph gets no break; each later one is set off by two, which stand
                // in for the gap between paragraphs.
                if (cmark_node_previous(node)) html += "<br><br>";
                appendHtml(html, node);
                break;
            default:
                // Strikethrough is an extension node with no fixed type constant in the core
                // enumeration, so it is recognised by its type string.
                if (QLatin1String(cmark_node_get_type_string(node)) ==
                    QLatin1String("strikethrough"))
                    wrapped("s");
                else
                    appendHtml(html, node);
        }
    }
}

}  // namespace

QString inlineMarkdownToHtml(const QString& markdown) {
    static constexpr std::array extensions{"strikethrough", "autolink"};
    const CmarkDocument document = parseCmark(markdown, CMARK_OPT_HARDBREAKS, extensions);
    QString html;
    // A failed parse yields an empty string.
    if (document) appendHtml(html, document.get());
    return html;
}

}  // namespace Platform
