#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace Platform {

// A size relative to a font: "em" multiplies the font size in effect where the style applies,
// "rem" the root font size of the Markdown view.
struct RelativeSize {
    enum class Unit { em, rem };
    double value = 0;
    Unit unit = Unit::em;

    static constexpr RelativeSize em(double value) { return {value, Unit::em}; }
    static constexpr RelativeSize rem(double value) { return {value, Unit::rem}; }
    static constexpr RelativeSize zero() { return {0, Unit::em}; }

    double resolve(double currentFontSize, double rootFontSize) const {
        return value * (unit == Unit::em ? currentFontSize : rootFontSize);
    }
    bool operator==(const RelativeSize&) const = default;
};

// A colour fixed in the theme, or taken from the view's palette (so a theme suits both light
// and dark palettes), optionally with reduced opacity.
struct ThemeColor {
    std::optional<QColor> fixed;
    QPalette::ColorRole role = QPalette::WindowText;
    double opacity = 1.0;

    static ThemeColor color(QColor value) { return {value, QPalette::WindowText, 1.0}; }
    static ThemeColor palette(QPalette::ColorRole role, double opacity = 1.0) {
        return {std::nullopt, role, opacity};
    }
    QColor resolve(const QPalette& palette) const;
};

// Character styling. Unset members keep what the enclosing text has.
struct TextStyle {
    std::optional<RelativeSize> fontSize;
    std::optional<QFont::Weight> fontWeight;
    std::optional<bool> italic;
    std::optional<bool> monospaced;
    std::optional<bool> strikethrough;
    std::optional<bool> underline;
    std::optional<ThemeColor> foregroundColor;
    std::optional<ThemeColor> backgroundColor;

    // This style with every member that `over` sets replaced by it.
    TextStyle overlaid(const TextStyle& over) const;
};

struct EdgeInsets {
    RelativeSize top = RelativeSize::zero();
    RelativeSize leading = RelativeSize::zero();
    RelativeSize bottom = RelativeSize::zero();
    RelativeSize trailing = RelativeSize::zero();
};

// How one block is laid out. Margins are the space above and below the block: between two
// blocks the larger of the two margins applies, and a block stack drops the top margin of its
// first block and the bottom margin of its last. Paddings are inner spacing. Relative sizes of
// margins, paddings and line spacing resolve against the block's own font.
struct BlockStyle {
    TextStyle text;
    std::optional<RelativeSize> lineSpacing;  // extra space between the lines of the block
    RelativeSize marginTop = RelativeSize::zero();
    RelativeSize marginBottom = RelativeSize::zero();
    EdgeInsets padding;
    std::optional<ThemeColor> background;
    std::optional<ThemeColor> leadingBar;  // a bar along the leading edge (blockquotes)
    bool scrollsHorizontally = false;      // code blocks: no wrapping, own sideways scrolling
};

// Every style of the Markdown view. Start from defaultTheme() and replace what should differ.
struct MarkdownTheme {
    TextStyle text;  // body text
    TextStyle code;  // inline code
    TextStyle emphasis;
    TextStyle strong;
    TextStyle strikethrough;
    TextStyle link;

    std::array<BlockStyle, 6> headings;  // levels 1 to 6
    BlockStyle paragraph;
    BlockStyle list;  // a whole list, around its items
    BlockStyle listItem;
    BlockStyle blockquote;
    BlockStyle codeBlock;
    BlockStyle table;
    // A table cell by its row (0 is the header row) and column.
    std::function<BlockStyle(int row, int column)> tableCell;
    std::optional<ThemeColor> tableBorder;
    // The background of a table row, or none.
    std::function<std::optional<ThemeColor>(int row)> tableRowBackground;
    BlockStyle thematicBreak;
    ThemeColor dividerColor;

    BlockStyle& heading(int level) { return headings.at(std::clamp(level, 1, 6) - 1); }
    const BlockStyle& heading(int level) const { return headings.at(std::clamp(level, 1, 6) - 1); }

    static MarkdownTheme defaultTheme();
};

}  // namespace Platform
