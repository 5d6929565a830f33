#pragma once

#include <cmark-gfm.h>

#include <QString>

namespace Platform {

// Quotes and lists nested deeper than this show their text as one paragraph: each level is
// a widget inside a widget, and thousands of levels overflow the stack while building,
// laying out or painting. Emphasis, links and images nested deeper take the style of the
// level at the limit.
constexpr int maxNesting = 64;

inline QString typeString(cmark_node* node) {
    return QString::fromLatin1(cmark_node_get_type_string(node));
}

inline QString literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text ? QString::fromUtf8(text) : QString();
}

// The nodes of the table extension.
bool isTable(cmark_node* node);
bool isTableRow(cmark_node* node);  // the header row too
bool isTableCell(cmark_node* node);

// The text of a node and everything below it, a line for each paragraph, heading and table row
// (its cells separated by tabs), without markup.
QString plainTextOf(cmark_node* node);
// Appends that text, untrimmed, to `text`: a long list's or table's text and each of its items'
// or rows' (trimmed), from one walk.
void appendPlainText(QString& text, cmark_node* node);

// Whether a link stands in a node or below it.
bool holdsLink(cmark_node* node);

}  // namespace Platform
