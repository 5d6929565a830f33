#include "Platform/Markdown/MarkdownNodes.h"

#include "Platform/Markdown/RawHtml.h"

namespace Platform {

QString plainTextOf(cmark_node* node) {
    QString text;
    // The iterator walks the tree without recursing.
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* current = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(current);
        if (event == CMARK_EVENT_ENTER &&
            (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE || type == CMARK_NODE_CODE_BLOCK ||
             (type == CMARK_NODE_HTML_INLINE && isFilteredHtmlTag(literal(current)))))
            text += literal(current);
        else if (event == CMARK_EVENT_ENTER && type == CMARK_NODE_HTML_BLOCK)
            text += rawHtmlText(literal(current)) + '\n';
        else if (event == CMARK_EVENT_ENTER &&
                 (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK))
            text += ' ';
        else if (event == CMARK_EVENT_EXIT &&
                 (type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING) && !text.isEmpty())
            text += '\n';
    }
    cmark_iter_free(iter);
    return text.trimmed();
}

bool holdsLink(cmark_node* node) {
    bool found = false;
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type event; !found && (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;)
        found = cmark_node_get_type(cmark_iter_get_node(iter)) == CMARK_NODE_LINK;
    cmark_iter_free(iter);
    return found;
}

}  // namespace Platform
