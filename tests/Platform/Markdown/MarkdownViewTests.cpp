/*
 * Exercises MarkdownView end to end through the fixture's show(), which gives the view a 10-point
 * root font, applies the theme before the markdown and sizes the view to its heightForWidth before
 * the checks run. Each test copies the default theme, changes a few fields, then finds the built
 * MarkdownTextBlock children by kind and index in document order and inspects their QTextDocument
 * character and block formats, their geometry, grabbed pixels or accessible names. Link clicks are
 * observed through the recording URL opener installed in SetUp and removed in TearDown. The last
 * test checks RelativeSize resolution on its own, without a view.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextLayout>
#include <QWheelEvent>

#include "MarkdownViewFixture.h"
#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownTable.h"
#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Workspace/UrlOpener.h"

namespace {

using namespace MarkdownTesting;

TEST_F(MarkdownViewTest, HeadingsTakeTheirThemeSizesWeightsAndMargins) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    // Em factors per level, so with the 10-point root the expected heading sizes run from 20 pt
    // for level 1 down to 6.7 pt for level 6.
    const double sizes[6] = {2, 1.7, 1.17, 1, 0.83, 0.67};
    for (int level = 1; level <= 6; ++level) {
        theme.heading(level).text.fontSize = RS::em(sizes[level - 1]);
        theme.heading(level).text.fontWeight = QFont::DemiBold;
        // Margins are in rem, so they resolve against the root font rather than the heading's own
        // size: 1.5 rem is 15 pt for every level.
        theme.heading(level).marginTop = RS::rem(1.5);
        theme.heading(level).marginBottom = RS::rem(1);
    }
    // With the paragraph's top margin at zero, the gap below the sixth heading can only come from
    // that heading's bottom margin.
    theme.paragraph.marginTop = RS::zero();
    const auto view = show(
        "# One\n\n## Two\n\n### Three\n\n#### Four\n\n##### Five\n\n"
        "###### Six\n\nBody text",
        theme);

    for (int level = 1; level <= 6; ++level) {
        MarkdownTextBlock* heading = block(*view, "heading" + QString::number(level));
        ASSERT_NE(heading, nullptr) << level;
        // A heading is a single block, so the first fragment of the first block carries the
        // heading's own character format.
        const QFont font = heading->document()->begin().begin().fragment().charFormat().font();
        // For example, level 3 resolves as 1.17 × 10 = 11.7 pt, checked to within 0.01.
        EXPECT_NEAR(font.pointSizeF(), rootPoints * sizes[level - 1], 0.01) << level;
        EXPECT_EQ(font.weight(), QFont::DemiBold) << level;
    }
    // Between two headings the larger margin applies once: 1.5 rem, whatever their sizes.
    EXPECT_NEAR(gap(block(*view, "heading1"), block(*view, "heading2"), *view),
                pixels(1.5 * rootPoints, *view), 1);
    // Below the last heading, its bottom margin (1 rem) beats the paragraph's zero top margin.
    EXPECT_NEAR(gap(block(*view, "heading6"), block(*view, "paragraph"), *view),
                pixels(rootPoints, *view), 1);
    // Body text must keep the root size and normal weight, unaffected by the heading overrides.
    const QFont body = formatOf(block(*view, "paragraph"), "Body").font();
    EXPECT_NEAR(body.pointSizeF(), rootPoints, 0.01);
    EXPECT_EQ(body.weight(), QFont::Normal);
}

TEST_F(MarkdownViewTest, EmFollowsTheEnclosingFontAndRemTheRoot) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    theme.heading(1).text.fontSize = RS::em(2);
    // Resetting the code style leaves only the fields set below, so no default code size or colour
    // interferes.
    theme.code = {};
    theme.code.monospaced = true;
    theme.code.fontSize = RS::em(0.5);
    theme.heading(2).text.fontSize = RS::rem(3);
    const auto view = show("# Big `code`\n\n## Root `code`\n\nPlain `code`", theme);

    // Em resolves against the enclosing font: the first heading is 2 em = 20 pt, so its code at
    // 0.5 em is 10 pt; the second heading is 3 rem = 30 pt, giving 15 pt; plain text is 10 pt,
    // giving 5 pt.
    EXPECT_NEAR(formatOf(block(*view, "heading1"), "code").font().pointSizeF(), 10, 0.01);
    EXPECT_NEAR(formatOf(block(*view, "heading2"), "code").font().pointSizeF(), 15, 0.01);
    EXPECT_NEAR(formatOf(block(*view, "paragraph"), "code").font().pointSizeF(), 5, 0.01);
    EXPECT_TRUE(QFontInfo(formatOf(block(*view, "paragraph"), "code").font()).fixedPitch());
    EXPECT_FALSE(QFontInfo(formatOf(block(*view, "paragraph"), "Plain").font()).fixedPitch());
}

TEST_F(MarkdownViewTest, InlineStylesStrikethroughAndLineSpacing) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    // Line spacing of 0.5 em resolves to 5 pt, which the block format carries as a fixed line
    // distance in pixels.
    theme.paragraph.lineSpacing = RS::em(0.5);
    const auto view = show("Some *soft*, **strong** and ~~gone~~ words.", theme);
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    ASSERT_NE(paragraph, nullptr);
    // The emphasis and strikethrough markers are removed from the shown text.
    EXPECT_EQ(paragraph->plainText(), "Some soft, strong and gone words.");
    EXPECT_TRUE(formatOf(paragraph, "soft").font().italic());
    EXPECT_EQ(formatOf(paragraph, "strong").font().weight(), QFont::Bold);
    EXPECT_TRUE(formatOf(paragraph, "gone").font().strikeOut());
    EXPECT_FALSE(formatOf(paragraph, "words").font().strikeOut());
    const QTextBlockFormat spacing = paragraph->document()->begin().blockFormat();
    EXPECT_EQ(spacing.lineHeightType(), QTextBlockFormat::LineDistanceHeight);
    EXPECT_NEAR(spacing.lineHeight(), pixels(0.5 * rootPoints, *view), 1);
}

TEST_F(MarkdownViewTest, ListsShowTheirMarkersAndTaskStates) {
    const auto view = show(
        "3. third\n4. fourth\n\n- outer\n  - inner\n\n"
        "- [x] done\n- [ ] open\n");
    QStringList markers;
    // Six items give only four expected markers, so the two task items contribute an empty text
    // marker and are skipped here.
    for (auto* item : view->findChildren<Platform::MarkdownContainer*>("listItem"))
        if (!item->marker().isEmpty()) markers << item->marker();
    // The ordered list keeps its start number 3, and the nested list uses a different bullet from
    // the outer one.
    EXPECT_EQ(markers, QStringList({"3.", "4.", "•", "◦"}));

    // Task items are drawn by separate box widgets, found in document order.
    const auto boxes = view->findChildren<Platform::MarkdownTaskBox*>("taskMarker");
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0]->isDone());
    EXPECT_FALSE(boxes[1]->isDone());
    // The item's text follows its marker on the same line.
    MarkdownTextBlock* done = block(*view, "paragraph", 4);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->plainText(), "done");
    // The box's right edge lies left of the text's left edge, so the text follows the marker on
    // the same line.
    EXPECT_LT(boxes[0]->mapTo(view.get(), QPoint(boxes[0]->width(), 0)).x(),
              done->mapTo(view.get(), QPoint(0, 0)).x());
    // A marker is drawn beside the first line of its item's text, on the side the text starts.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        view->setLayoutDirection(direction);
        QApplication::processEvents();
        // The first list item is the one numbered 3, and paragraph 0 is its text.
        auto* item = view->findChild<Platform::MarkdownContainer*>("listItem");
        const QRect text(block(*view, "paragraph", 0)->mapTo(item, QPoint()),
                         block(*view, "paragraph", 0)->size());
        // The strip between the item's edge and its text on the side where the text starts: left
        // of the text for left-to-right, right of it for right-to-left.
        const QRect beside = direction == Qt::LeftToRight
                                 ? QRect(0, text.top(), text.left(), text.height())
                                 : QRect(text.right() + 1, text.top(),
                                         item->width() - text.right() - 1, text.height());
        // More than five pixels differing from the window colour means a marker was painted in
        // that strip.
        EXPECT_GT(inkIn(item->grab().toImage(), beside, view->palette().color(QPalette::Window)),
                  5);
    }
}

// Assistive technology reads a block's text, and a list item's marker, as its name.
TEST_F(MarkdownViewTest, BlocksAreNamedByTheirTextAndListItemsByTheirMarkers) {
    // Accessible names come from plain text: emphasis marks and the link target drop out, the link
    // text stays.
    const auto view = show("Some *styled* [text](https://example.com).\n\n7. seventh\n");
    const auto name = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name) : QString("(none)");
    };
    EXPECT_EQ(name(block(*view, "paragraph", 0)), "Some styled text.");
    // The list item container is named by its marker alone, while its paragraph is named by its
    // own text.
    EXPECT_EQ(name(view->findChild<Platform::MarkdownContainer*>("listItem")), "7.");
    EXPECT_EQ(name(block(*view, "paragraph", 1)), "seventh");
}

TEST_F(MarkdownViewTest, ListItemPaddingSeparatesItems) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    // Clearing the list item style leaves the bottom padding as the only spacing set on items.
    theme.listItem = {};
    theme.listItem.padding.bottom = RS::em(2);
    const auto view = show("- one\n- two\n", theme);
    // Two em of bottom padding is 20 pt between the first item's text and the second's.
    EXPECT_NEAR(gap(block(*view, "paragraph", 0), block(*view, "paragraph", 1), *view),
                pixels(2 * rootPoints, *view), 1);
}

TEST_F(MarkdownViewTest, TablesAreGridsWithAStyledHeaderRow) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    // The cell style is chosen per cell; row 0 is the header row, so only header text gets the
    // heavier weight.
    theme.tableCell = [](int row, int) {
        Platform::BlockStyle cell;
        if (row == 0) cell.text.fontWeight = QFont::DemiBold;
        cell.padding = {RS::em(0.35), RS::em(0.72), RS::em(0.35), RS::em(0.72)};
        return cell;
    };
    // The delimiter row is not a table row, so row 0 is the header, row 1 Return and row 2 Tab;
    // the second column's trailing colon aligns it right.
    const auto view = show("| Key | Code |\n| :-- | --: |\n| Return | 36 |\n| Tab | 48 |\n", theme);
    auto* table = view->findChild<Platform::MarkdownTable*>();
    ASSERT_NE(table, nullptr);
    const auto cell = [&](int row, int column) {
        return static_cast<MarkdownTextBlock*>(table->cell(row, column));
    };
    ASSERT_NE(cell(2, 1), nullptr);
    EXPECT_EQ(cell(0, 0)->plainText(), "Key");
    EXPECT_EQ(cell(2, 1)->plainText(), "48");
    EXPECT_EQ(formatOf(cell(0, 1), "Code").font().weight(), QFont::DemiBold);
    EXPECT_EQ(formatOf(cell(1, 0), "Return").font().weight(), QFont::Normal);
    EXPECT_EQ(cell(1, 1)->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // The padding values resolve to 7.2 pt on the left and 3.5 pt on top at the 10-point root.
    EXPECT_NEAR(cell(1, 0)->contentsMargins().left(), pixels(0.72 * rootPoints, *view), 1);
    EXPECT_NEAR(cell(1, 0)->contentsMargins().top(), pixels(0.35 * rootPoints, *view), 1);
    // Columns line up: the cells of one column share their left edge.
    EXPECT_EQ(cell(0, 1)->x(), cell(2, 1)->x());
    // The second column starts past the right edge of the first, so neighbouring cells do not
    // overlap.
    EXPECT_GT(cell(0, 1)->x(), cell(0, 0)->x() + cell(0, 0)->width() - 1);
}

TEST_F(MarkdownViewTest, EveryTableRowHasItsLineAndShading) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    theme.tableBorder = Platform::ThemeColor::color(Qt::red);
    // Even rows, the header included, return no colour and so show the window colour; odd rows are
    // blue.
    theme.tableRowBackground = [](int row) -> std::optional<Platform::ThemeColor> {
        if (row % 2 == 0) return std::nullopt;
        return Platform::ThemeColor::color(Qt::blue);
    };
    const auto view =
        show("| Key | Code |\n| -- | -- |\n| Return | 36 |\n| Tab | 48 |\n| Space | 49 |\n", theme);
    auto* table = view->findChild<Platform::MarkdownTable*>();
    ASSERT_NE(table, nullptr);
    const QImage drawn = table->grab().toImage();
    // Four rows: the header and three body rows.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        QWidget* cell = table->cell(row, 0);
        ASSERT_NE(cell, nullptr);
        // One pixel in from a cell's top-left corner, clear of any border line.
        const QPoint inside = cell->geometry().topLeft() + QPoint(1, 1);
        EXPECT_EQ(drawn.pixelColor(inside),
                  row % 2 ? QColor(Qt::blue) : view->palette().color(QPalette::Window));
        if (row > 0) {
            // The pixel just above each row after the header must be the red border line.
            EXPECT_EQ(drawn.pixelColor(inside.x(), cell->y() - 1), QColor(Qt::red));
        }
    }
}

TEST_F(MarkdownViewTest, CodeBlocksKeepTheirLinesAndScrollSideways) {
    // Forty repetitions make this line much wider than the 400 px view.
    const QString longLine = "let result = " + QString("value + ").repeated(40) + "1";
    const auto view = show("```\nshort line\n" + longLine + "\n```\n\nAfter");
    MarkdownTextBlock* code = block(*view, "codeBlock");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->plainText(), "short line\n" + longLine);
    EXPECT_TRUE(QFontInfo(code->document()->defaultFont()).fixedPitch());
    // The default theme draws code blocks at 0.85 of the root size, 8.5 pt here.
    EXPECT_NEAR(code->document()->defaultFont().pointSizeF(), 0.85 * rootPoints, 0.01);

    auto* scroll = view->findChild<Platform::MarkdownHorizontalScroll*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(scroll->width(), view->width());
    // A positive scroll maximum shows that the content is wider than the scroll widget.
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    // Both lines show in full height: the block is not squeezed or wrapped.
    EXPECT_GE(scroll->shownHeight(), code->heightForWidth(code->width()));
    // Two blocks mean the lines kept their break and the long line was not split.
    EXPECT_EQ(code->document()->blockCount(), 2);
}

TEST_F(MarkdownViewTest, WideBlocksTakeSidewaysWheelTurnsAndPassOnTheRest) {
    const auto view = show("```\nlet result = " + QString("value + ").repeated(40) + "1\n```\n");
    auto* scroll = view->findChild<Platform::MarkdownHorizontalScroll*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->horizontalScrollBar(), nullptr);
    // Sends a synthetic wheel event to the scroll widget and reports whether the widget accepted
    // it.
    const auto turn = [&](QPoint delta) {
        QWheelEvent wheel(QPointF(10, 10), scroll->mapToGlobal(QPointF(10, 10)), QPoint(), delta,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll, &wheel);
        return wheel.isAccepted();
    };
    // A vertical turn is not accepted, so it can pass on to an outer scroll area, and the sideways
    // position stays at 0.
    EXPECT_FALSE(turn(QPoint(0, -120)));
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
    // A sideways turn moves the horizontal bar away from its start.
    turn(QPoint(-120, 0));
    EXPECT_GT(scroll->horizontalScrollBar()->value(), 0);
}

TEST_F(MarkdownViewTest, BlockquotesAreItalicAndIndented) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    theme.blockquote = {};
    theme.blockquote.text.italic = true;
    theme.blockquote.padding.leading = RS::em(2);
    theme.blockquote.padding.trailing = RS::em(1);
    const auto view = show("Before\n\n> Quoted **words**\n", theme);
    // Paragraph 1 is the quote's text, paragraph 0 the plain one before it.
    MarkdownTextBlock* quoted = block(*view, "paragraph", 1);
    ASSERT_NE(quoted, nullptr);
    EXPECT_TRUE(formatOf(quoted, "Quoted").font().italic());
    // Bold text inside the quote keeps the quote's italic.
    EXPECT_TRUE(formatOf(quoted, "words").font().italic());
    EXPECT_FALSE(formatOf(block(*view, "paragraph", 0), "Before").font().italic());
    const int indent = quoted->mapTo(view.get(), QPoint(0, 0)).x();
    // The leading padding of 2 em is 20 pt from the view's left edge; the trailing padding leaves
    // 10 pt on the right.
    EXPECT_NEAR(indent, pixels(2 * rootPoints, *view), 1);
    EXPECT_NEAR(view->width() - indent - quoted->width(), pixels(rootPoints, *view), 1);
}

TEST_F(MarkdownViewTest, ThematicBreakIsADividerWithMargins) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    theme.thematicBreak.marginTop = RS::em(2);
    theme.thematicBreak.marginBottom = RS::em(2);
    // With the paragraph's bottom margin at zero, the gap above the divider comes from the
    // divider's own 2 em = 20 pt top margin.
    theme.paragraph.marginBottom = RS::zero();
    const auto view = show("Above\n\n---\n\nBelow", theme);
    auto* divider = view->findChild<Platform::MarkdownDivider*>();
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->width(), view->width());
    EXPECT_NEAR(gap(block(*view, "paragraph", 0), divider, *view), pixels(20, *view), 1);
    EXPECT_NEAR(gap(divider, block(*view, "paragraph", 1), *view), pixels(20, *view), 1);
}

// Quotes and lists nested deeper than any real text (hostile release notes) still show their
// words instead of exhausting the stack.
TEST_F(MarkdownViewTest, VeryDeepNestingShowsItsTextWithoutOverflowingTheStack) {
    struct Case {
        const char* name;
        QString markdown;
    };
    // One hundred thousand quote markers and fifty thousand list markers on a single line.
    const Case cases[] = {
        {"quotes", QString(100000, '>') + " deep *words*\n"},
        {"lists", QString("- ").repeated(50000) + "deep words\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = show(c.markdown);
        QString shown;
        // Collects the text of every block, since it is not known which block ends up holding the
        // deep words.
        for (MarkdownTextBlock* each : blocks(*view)) shown += each->plainText() + "\n";
        EXPECT_TRUE(shown.contains("deep words")) << shown.left(200).toStdString();
    }
}

// Inline content nested far deeper than any real text still shows its words, without
// exhausting the stack.
TEST_F(MarkdownViewTest, VeryDeepInlineNestingShowsItsText) {
    struct Case {
        const char* name;
        QString markdown;
    };
    // Twenty thousand nested images, sixty thousand nested emphasis spans, and sixty thousand
    // asterisks on each side of the words.
    const Case cases[] = {
        {"images",
         QString("![").repeated(20000) + "deep words" + QString("](p.png)").repeated(20000)},
        {"emphasis",
         QString("*a ").repeated(60000) + "deep words" + QString(" b*").repeated(60000)},
        {"strong", QString(60000, '*') + "deep words" + QString(60000, '*')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = show(c.markdown);
        EXPECT_TRUE(shownText(*view).contains("deep words"))
            << shownText(*view).left(200).toStdString();
    }
}

// Inline styles apply down to 64 nested levels; deeper content takes the style of the 64th
// level, so a link one level past the limit shows as plain text.
TEST_F(MarkdownViewTest, InlineNestingIsStyledDownToTheLimit) {
    // Wraps a link in the given number of emphasis levels; the link itself adds one more level.
    const auto nestedLink = [](int emphasisLevels) {
        return QString("*a ").repeated(emphasisLevels) + "[deep](https://wexo.dev)" +
               QString(" b*").repeated(emphasisLevels);
    };
    // Sixty-three emphasis levels put the link at level 64, still styled as a link and italic.
    const auto atLimit = show(nestedLink(63));
    EXPECT_EQ(formatOf(block(*atLimit, "paragraph"), "deep").anchorHref(), "https://wexo.dev");
    EXPECT_TRUE(formatOf(block(*atLimit, "paragraph"), "deep").font().italic());
    // Sixty-four emphasis levels push the link to level 65, so it shows as plain text that keeps
    // the italic of level 64.
    const auto pastLimit = show(nestedLink(64));
    EXPECT_FALSE(formatOf(block(*pastLimit, "paragraph"), "deep").isAnchor());
    EXPECT_TRUE(formatOf(block(*pastLimit, "paragraph"), "deep").font().italic());
}

TEST_F(MarkdownViewTest, RawHtmlShowsItsTextButNotItsTags) {
    const auto view =
        show("<div>block text</div>\n\nVisible <b>plain</b> text<script>alert(1)</script>");
    QStringList texts;
    for (MarkdownTextBlock* each : blocks(*view)) texts << each->plainText();
    // The tag filter escapes <script>, so its tags show as text.
    EXPECT_EQ(texts, QStringList({"block text", "Visible plain text<script>alert(1)</script>"}));
    // The dropped b tag adds no bold.
    EXPECT_EQ(formatOf(block(*view, "paragraph", 1), "plain").font().weight(), QFont::Normal);
}

TEST_F(MarkdownViewTest, LinksOpenThroughTheUrlOpener) {
    const auto view = show(
        "[Docs](https://wexo.dev/trevalk)\n\n[Relative](notes.md)\n\n"
        "Autolinked www.wexo.dev/trevalk");
    MarkdownTextBlock* absolute = block(*view, "paragraph", 0);
    // Four pixels inside the contents lands on the first characters, which are the link text.
    const QPoint onText = absolute->contentsRect().topLeft() + QPoint(4, 4);
    ASSERT_EQ(absolute->anchorAt(onText), "https://wexo.dev/trevalk");
    QTest::mouseClick(absolute, Qt::LeftButton, {}, onText);
    MarkdownTextBlock* relative = block(*view, "paragraph", 1);
    QTest::mouseClick(relative, Qt::LeftButton, {},
                      relative->contentsRect().topLeft() + QPoint(4, 4));

    // Only the absolute link reaches the opener; clicking the relative link opens nothing.
    ASSERT_EQ(opener->openedUrls().size(), 1u);
    EXPECT_EQ(opener->openedUrls()[0], QUrl("https://wexo.dev/trevalk"));
    // A bare www address is turned into a link with an http scheme.
    EXPECT_EQ(formatOf(block(*view, "paragraph", 2), "wexo").anchorHref(),
              "http://www.wexo.dev/trevalk");
}

TEST_F(MarkdownViewTest, ImagesLoadOnlyFromLocalFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dot.png");
    // 800 px is twice the 400 px view width, so the picture has to be scaled down.
    QImage dot(800, 10, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(path));
    const auto view = show("![remote picture](https://wexo.dev/p.png)\n\n![local](" +
                           QUrl::fromLocalFile(path).toString() + ")");

    // The remote picture is not loaded, and its alt text shows instead.
    EXPECT_EQ(block(*view, "paragraph", 0)->plainText(), "remote picture");
    MarkdownTextBlock* local = block(*view, "paragraph", 1);
    const QTextFragment fragment = local->document()->begin().begin().fragment();
    ASSERT_TRUE(fragment.charFormat().isImageFormat());
    // Wider than the view, the picture shrinks to fit.
    EXPECT_LE(fragment.charFormat().toImageFormat().width(), local->contentsRect().width());
}

// A picture among words takes the room it needs and no more: a tall one stands on a line of its
// own between the text, a small one sits in the line.
TEST_F(MarkdownViewTest, PicturesAmongTextLeaveNoBlankGaps) {
    QTemporaryDir dir;
    // Writes a solid red picture of the given size into the temporary folder and returns its file
    // URL.
    const auto picture = [&](const QString& name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(dir.filePath(name)));
        return QUrl::fromLocalFile(dir.filePath(name)).toString();
    };
    const QString tall = picture("tall.png", 800, 400);
    const QString icon = picture("icon.png", 12, 12);
    const QString words = " and after the picture, a few more words.";
    // The picture in the middle of a line, after a line break, and at the start of the paragraph.
    for (const QString& markdown :
         {"Text before ![tall](" + tall + ")" + words, "Text before\n![tall](" + tall + ")" + words,
          "![tall](" + tall + ")" + words}) {
        SCOPED_TRACE(markdown.toStdString());
        const auto view = show(markdown);
        MarkdownTextBlock* paragraph = block(*view, "paragraph");
        ASSERT_NE(paragraph, nullptr);
        // Scaled to the 400 px width: 200 px tall, with at most three lines of text around it.
        const int line = QFontMetrics(paragraph->document()->defaultFont()).height();
        // An 800 by 400 picture scaled to at most 400 px wide is at most 200 px tall, so anything
        // past three text lines would be a blank gap.
        EXPECT_LE(paragraph->height(), 200 + 3 * line);
        EXPECT_TRUE(paragraph->plainText().contains("a few more words"));
    }
    const auto view = show("Text with ![icon](" + icon + ") in its line.");
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    // A 12 px icon fits within the line height, so the paragraph stays a single line.
    EXPECT_EQ(paragraph->document()->begin().layout()->lineCount(), 1);
}

TEST_F(MarkdownViewTest, ViewGrowsToItsContentAndRebuildsOnNewText) {
    const auto view = show("One line");
    const int oneLine = view->heightForWidth(400);
    view->setMarkdown("One line\n\nand\n\nthree paragraphs");
    // Three paragraphs are more than twice as tall as one.
    EXPECT_GT(view->heightForWidth(400), 2 * oneLine);
    EXPECT_EQ(blocks(*view).size(), 3u);
    // Blocks built for a view on screen are laid out and shown, nested ones too.
    view->setMarkdown("One line\n\n- an item\n- another\n\n> quoted");
    // setMarkdown does not resize the view here, so it is resized and laid out before the geometry
    // checks.
    view->resize(400, view->heightForWidth(400));
    QApplication::processEvents();
    int bottom = 0;
    for (MarkdownTextBlock* each : blocks(*view)) {
        SCOPED_TRACE(each->plainText().toStdString());
        EXPECT_TRUE(each->isVisible());
        const QRect onView(each->mapTo(view.get(), QPoint()), each->size());
        EXPECT_GT(onView.width(), 0);
        EXPECT_GE(onView.height(), oneLine / 2);
        // Blocks come in document order, so each must start at or below the previous one's bottom,
        // with none overlapping.
        EXPECT_GE(onView.top(), bottom);
        bottom = onView.bottom();
    }
    // Empty markdown leaves no text blocks at all.
    view->setMarkdown("");
    EXPECT_TRUE(blocks(*view).empty());
}

TEST(RelativeSize, ResolvesAgainstTheCurrentOrTheRootFont) {
    // resolve takes the current size first and the root size second: em multiplies 20 to give 30,
    // rem multiplies 10 to give 15.
    EXPECT_DOUBLE_EQ(RS::em(1.5).resolve(20, 10), 30);
    EXPECT_DOUBLE_EQ(RS::rem(1.5).resolve(20, 10), 15);
    EXPECT_DOUBLE_EQ(RS::zero().resolve(20, 10), 0);
}

}  // namespace
