#pragma once

#include <QString>

namespace Platform {

// Rich text for a label from a one-paragraph Markdown text: emphasis, strong text,
// strikethrough, inline code and links become their HTML tags, everything else is escaped.
// Raw HTML tags are left out, as in MarkdownView. Line breaks of the text are kept.
QString inlineMarkdownToHtml(const QString& markdown);

}  // namespace Platform
