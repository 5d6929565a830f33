#pragma once

#include <QString>
#include <string>

class QWidget;

// Deeply nested Markdown, and how it fits the space it is shown in.
namespace TestSupport {

// What the deepest list item holds.
enum class Nesting { list, quoteInList, tableInQuoteInList };
const char* nestingName(Nesting nesting);

// Lists and quotes nested `depth` levels deep in all (the quote counts as one), each level
// with a line of words that wraps; the deepest item holds what `nesting` says.
QString nestedMarkdown(int depth, Nesting nesting);

// A text block is readable while a line of it holds at least this many average characters of
// its font.
constexpr int readableCharacters = 12;

// How far the blocks of a Markdown view reach past the right edge of the viewport it is shown
// in (0 when they all fit); a block that scrolls sideways inside itself counts as its scroll.
int overhang(const QWidget& viewport, const QWidget& view);

// Every text block of the view narrower than `readableCharacters`, a line each: its width and
// the start of its text. Empty when all are readable.
std::string unreadableTextBlocks(const QWidget& view);

}  // namespace TestSupport
