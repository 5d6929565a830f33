/*
 * Resolves theme colours against a palette, merges character styles, and builds the theme a view
 * starts from. The default theme takes every colour from a palette role, mostly WindowText at a
 * reduced opacity, and gives every size in em, so it follows the view's palette and the font where
 * each style applies.
 */
#include "Platform/Markdown/MarkdownTheme.h"

namespace Platform {

// A fixed colour wins over the role; opacity multiplies the colour's own alpha: an opaque
// WindowText at 0.08 gives alpha 0.08, and a fixed colour with alpha 0.5 at opacity 0.5 gives
// 0.25.
QColor ThemeColor::resolve(const QPalette& palette) const {
    QColor result = fixed.value_or(palette.color(role));
    result.setAlphaF(float(result.alphaF() * opacity));
    return result;
}

// A member counts as set when it holds a value, even false: an `over` with italic set to false
// turns italics off instead of keeping the base's.
TextStyle TextStyle::overlaid(const TextStyle& over) const {
    TextStyle result = *this;
    if (over.fontSize) result.fontSize = over.fontSize;
    if (over.fontWeight) result.fontWeight = over.fontWeight;
    if (over.italic) result.italic = over.italic;
    if (over.monospaced) result.monospaced = over.monospaced;
    if (over.strikethrough) result.strikethrough = over.strikethrough;
    if (over.underline) result.underline = over.underline;
    if (over.foregroundColor) result.foregroundColor = over.foregroundColor;
    if (over.backgroundColor) result.backgroundColor = over.backgroundColor;
    return result;
}

MarkdownTheme MarkdownTheme::defaultTheme() {
    using RS = RelativeSize;
    MarkdownTheme theme;

    theme.code.monospaced = true;
    theme.code.fontSize = RS::em(0.85);
    theme.code.backgroundColor = ThemeColor::palette(QPalette::WindowText, 0.08);
    theme.emphasis.italic = true;
    theme.strong.fontWeight = QFont::Bold;
    theme.strikethrough.strikethrough = true;
    theme.link.foregroundColor = ThemeColor::palette(QPalette::Link);

    // Heading level n takes entry n-1: level 2 is 1.5 em, which on a 10 pt font is 15 pt.
    const std::array<double, 6> headingSizes{2, 1.5, 1.25, 1, 0.875, 0.85};
    for (int level = 1; level <= 6; ++level) {
        BlockStyle& heading = theme.heading(level);
        heading.text.fontWeight = QFont::Bold;
        heading.text.fontSize = RS::em(headingSizes[level - 1]);
        heading.marginTop = RS::em(1.5);
        heading.marginBottom = RS::em(0.5);
    }

    theme.paragraph.marginBottom = RS::em(1);
    theme.list.marginBottom = RS::em(1);
    theme.listItem.marginTop = RS::em(0.25);

    theme.blockquote.padding.leading = RS::em(1);
    theme.blockquote.leadingBar = ThemeColor::palette(QPalette::WindowText, 0.25);
    theme.blockquote.text.foregroundColor = ThemeColor::palette(QPalette::WindowText, 0.7);
    theme.blockquote.marginBottom = RS::em(1);

    theme.codeBlock.text.monospaced = true;
    theme.codeBlock.text.fontSize = RS::em(0.85);
    theme.codeBlock.padding = {RS::em(1), RS::em(1), RS::em(1), RS::em(1)};
    theme.codeBlock.background = ThemeColor::palette(QPalette::WindowText, 0.06);
    theme.codeBlock.scrollsHorizontally = true;
    theme.codeBlock.marginBottom = RS::em(1);

    theme.table.marginBottom = RS::em(1);
    // Row 0 is bold; padding runs top, leading, bottom, trailing, so cells get 0.25 em above and
    // below and 0.5 em at the sides. The column does not change the style.
    theme.tableCell = [](int row, int) {
        BlockStyle cell;
        if (row == 0) cell.text.fontWeight = QFont::Bold;
        cell.padding = {RS::em(0.25), RS::em(0.5), RS::em(0.25), RS::em(0.5)};
        return cell;
    };
    theme.tableBorder = ThemeColor::palette(QPalette::WindowText, 0.2);
    // Even rows get no background, odd rows a faint tint of the text colour, which stripes a table
    // row by row.
    theme.tableRowBackground = [](int row) -> std::optional<ThemeColor> {
        if (row % 2 == 0) return std::nullopt;
        return ThemeColor::palette(QPalette::WindowText, 0.04);
    };

    theme.thematicBreak.marginTop = RS::em(1.5);
    theme.thematicBreak.marginBottom = RS::em(1.5);
    theme.dividerColor = ThemeColor::palette(QPalette::WindowText, 0.2);
    return theme;
}

}  // namespace Platform
