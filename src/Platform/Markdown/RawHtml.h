#pragma once

#include <QString>
#include <QStringView>

namespace Platform {

// Raw HTML is not rendered as HTML, but its text is not lost either: these give what a reader
// of the rendered page would see of it.

// The visible text of raw HTML: tags, comments and declarations removed, character references
// decoded, white space collapsed outside <pre>, a line break for tags that start a new line
// (paragraphs, list items, table rows, ...). Tags that the tag filter escapes (<script>,
// <title>, ...) are shown as the literal text they become.
QString rawHtmlText(QStringView html);

// Whether raw HTML starts with a tag that the tag filter escapes, which shows as literal text.
bool isFilteredHtmlTag(QStringView html);

// Whether raw HTML is a line break tag (<br>, <br/>).
bool isLineBreakHtmlTag(QStringView html);

}  // namespace Platform
