#pragma once

#include <QChar>

#include "Platform/Markdown/MarkdownTextContent.h"

namespace Platform {

// Words longer than this (in UTF-16 units, without white space) break between any two of their
// characters, in paragraphs and table cells alike.
constexpr qsizetype longWordLength = 100;

// What breakLongWords puts between the characters of a long word.
constexpr QChar wordBreak(0x200B);  // zero-width space

// Gives every word longer than longWordLength a break opportunity between each two of its
// characters (grapheme clusters stay whole). Qt's line breaking searches a word without break
// opportunities whole for every line it makes of it, which grows with the square of its
// length; and a table cell keeps its words whole, which a huge word would widen past what a
// layout can hold. Returns whether any word was that long.
bool breakLongWords(MarkdownTextContent& content);

}  // namespace Platform
