#pragma once

namespace Platform {

// Makes the accessibility interfaces of Markdown blocks: a text block is named by its text, a
// list item by its marker. Installed once, by the first block made.
void installMarkdownAccessibility();

}  // namespace Platform
