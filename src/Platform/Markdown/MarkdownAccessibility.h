#pragma once

namespace Platform {

// Makes the accessibility interfaces of Markdown blocks: headings with their level, paragraphs,
// lists and their items, tables of cells, and links inside text. Text blocks are named by their
// text, list items by their marker. Installed once, by the first block made.
void installMarkdownAccessibility();

}  // namespace Platform
