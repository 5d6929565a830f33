/*
 * Helpers over cmark-gfm trees: the table extension's nodes are recognised by their type names,
 * and two walks use cmark's iterator, one gathering a node's text without markup and one looking
 * for a link. The iterator reports each node on entering and containers again on leaving. Text is
 * added when leaves are entered, and separators when paragraphs, headings, cells and rows are
 * left.
 */
#include "Platform/Markdown/MarkdownNodes.h"

#include <cstring>

#include "Platform/Markdown/RawHtml.h"

namespace Platform {

namespace {

bool typed(cmark_node* node, const char* name) {
    return std::strcmp(cmark_node_get_type_string(node), name) == 0;
}

}  // namespace

bool isTable(cmark_node* node) {
    return typed(node, "table");
}

bool isTableRow(cmark_node* node) {
    return typed(node, "table_row") || typed(node, "table_header");
}

bool isTableCell(cmark_node* node) {
    return typed(node, "table_cell");
}

QString plainTextOf(cmark_node* node) {
    QString text;
    appendPlainText(text, node);
    // Trimmed, so the newline after the last paragraph or row and any leading spaces are dropped.
    return text.trimmed();
}

void appendPlainText(QString& text, cmark_node* node) {
    // The iterator walks the tree without recursing.
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* current = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(current);
        // Inline HTML adds its literal only when isFilteredHtmlTag accepts it; block HTML goes
        // through rawHtmlText and ends its own line.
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
        // A table reads as its cells do, one after another, a row a line.
        else if (event == CMARK_EVENT_EXIT && isTableCell(current) && cmark_node_next(current))
            text += '\t';
        else if (event == CMARK_EVENT_EXIT && isTableRow(current))
            text += '\n';
    }
    cmark_iter_free(iter);
}

bool holdsLink(cmark_node* node) {
    bool found = false;
    cmark_iter* iter = cmark_iter_new(node);
    // Stops at the first node of link type, whichever event reports it, and frees the iterator
    // either way.
    for (cmark_event_type event; !found && (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;)
        found = cmark_node_get_type(cmark_iter_get_node(iter)) == CMARK_NODE_LINK;
    cmark_iter_free(iter);
    return found;
}

}  // namespace Platform
