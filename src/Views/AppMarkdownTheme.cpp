/*
 * Builds the application's Markdown theme by taking the platform default and replacing its code,
 * heading, paragraph, list item, blockquote, code block, table, table cell and thematic break
 * styles. The theme is built once, in a function-local static on the first call, and each call
 * copies it out. appMarkdownView creates a view, applies the theme and sets the text.
 */
#include "Views/AppMarkdownTheme.h"

#include "Platform/Markdown/MarkdownView.h"

namespace {

using Platform::BlockStyle;
using Platform::MarkdownTheme;
using RS = Platform::RelativeSize;

MarkdownTheme buildTheme() {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();

    // Each style is reset to empty before being filled, so nothing from the default theme's
    // version of that style carries over.
    theme.code = {};
    theme.code.monospaced = true;
    theme.code.fontSize = RS::em(0.94);

    // Heading sizes are in em, relative to the surrounding text (level 1 is 2em, level 6 is
    // 0.67em), while heading margins are in rem.
    const double headingSizes[6] = {2, 1.7, 1.17, 1, 0.83, 0.67};
    for (int level = 1; level <= 6; ++level) {
        BlockStyle heading;
        heading.marginTop = RS::rem(1.5);
        heading.marginBottom = RS::rem(1);
        heading.text.fontWeight = QFont::DemiBold;
        heading.text.fontSize = RS::em(headingSizes[level - 1]);
        theme.heading(level) = heading;
    }

    theme.paragraph = {};
    theme.paragraph.lineSpacing = RS::em(0.15);
    theme.paragraph.marginTop = RS::zero();
    theme.paragraph.marginBottom = RS::em(1);

    theme.listItem = {};
    theme.listItem.padding.bottom = RS::em(0.45);

    theme.blockquote = {};
    theme.blockquote.text.italic = true;
    theme.blockquote.padding.leading = RS::em(2);
    theme.blockquote.padding.trailing = RS::em(1);

    theme.codeBlock = {};
    theme.codeBlock.lineSpacing = RS::em(0.15);
    theme.codeBlock.padding.leading = RS::rem(1);
    theme.codeBlock.text.monospaced = true;
    theme.codeBlock.text.fontSize = RS::em(0.94);
    theme.codeBlock.scrollsHorizontally = true;
    theme.codeBlock.marginTop = RS::zero();
    theme.codeBlock.marginBottom = RS::em(1);

    theme.table = {};
    theme.table.marginTop = RS::zero();
    theme.table.marginBottom = RS::em(1);

    // Called per cell with the row index: row 0, the header row, is demi-bold. The column index is
    // ignored.
    theme.tableCell = [](int row, int) {
        BlockStyle cell;
        if (row == 0) cell.text.fontWeight = QFont::DemiBold;
        cell.lineSpacing = RS::em(0.15);
        cell.padding = {RS::em(0.35), RS::em(0.72), RS::em(0.35), RS::em(0.72)};
        return cell;
    };

    theme.thematicBreak = {};
    theme.thematicBreak.marginTop = RS::em(2);
    theme.thematicBreak.marginBottom = RS::em(2);
    return theme;
}

}  // namespace

Platform::MarkdownTheme appMarkdownTheme() {
    // The static is initialised once even with concurrent first calls, and the return copies it.
    static const MarkdownTheme theme = buildTheme();
    return theme;
}

Platform::MarkdownView* appMarkdownView(const QString& markdown, QWidget* parent) {
    auto* view = new Platform::MarkdownView(parent);
    view->setTheme(appMarkdownTheme());
    view->setMarkdown(markdown);
    return view;
}
