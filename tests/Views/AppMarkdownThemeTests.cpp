/*
 * Renders Markdown through appMarkdownView at a 10-point DejaVu Sans body font and checks the
 * theme by reading character and block formats out of each MarkdownTextBlock's document and by
 * comparing widget positions. Expected sizes given in points are turned into device pixels with
 * the widget's logical DPI, so the checks hold at any screen resolution and allow one pixel for
 * rounding. The last test grabs the drawn open-task marker in a light and a dark palette and
 * measures how far its pixels contrast with the window colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Views/AppMarkdownTheme.h"
#include "support/DarkPalette.h"

namespace {

using Platform::MarkdownTextBlock;

// Body text size in points; every expected font size is a multiple of it, so an h1 at 2× must
// measure 20 points.
constexpr double body = 10;

class AppMarkdownThemeTest : public ::testing::Test {
protected:
    // Sets the font before sizing so heightForWidth measures with it, gives the view exactly the
    // height it needs at 400 pixels wide, and processes events so layout is done before any
    // geometry is read.
    std::unique_ptr<Platform::MarkdownView> show(const QString& markdown) {
        std::unique_ptr<Platform::MarkdownView> view(appMarkdownView(markdown));
        QFont font("DejaVu Sans");
        font.setPointSizeF(body);
        view->setFont(font);
        view->resize(400, view->heightForWidth(400));
        view->show();
        QApplication::processEvents();
        return view;
    }
    // Returns the index-th block of the given kind in findChildren order. The index only counts
    // down on a kind match, so ("paragraph", 1) is the second paragraph block. It returns null
    // when there are fewer such blocks.
    static MarkdownTextBlock* block(const QWidget& view, const QString& kind, int index = 0) {
        for (MarkdownTextBlock* candidate : view.findChildren<MarkdownTextBlock*>())
            if (candidate->kind() == kind && index-- == 0) return candidate;
        return nullptr;
    }
    // A cursor's charFormat is the format of the character just before its position, so placing it
    // one past the match's start yields the format of the match's first character.
    static QFont fontOf(MarkdownTextBlock* block, const QString& text) {
        const QTextCursor found = block->document()->find(text);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(block->document());
        at.setPosition(found.selectionStart() + 1);
        return at.charFormat().font();
    }
    // Converts points to pixels at 72 points per inch; at 96 DPI, 10 points become 13.33 pixels.
    static double pixels(double points, const QWidget& widget) {
        return points * widget.logicalDpiY() / 72.0;
    }
};

TEST_F(AppMarkdownThemeTest, HeadingsAreSemiboldAtTheirSizes) {
    const auto view = show("# H1\n\n## H2\n\n### H3\n\n#### H4\n\n##### H5\n\n###### H6\n\nBody");
    // Multipliers of the body size, indexed by level minus one; level 5 expects 0.83 × 10 = 8.3
    // points.
    const double sizes[6] = {2, 1.7, 1.17, 1, 0.83, 0.67};
    for (int level = 1; level <= 6; ++level) {
        const QFont font =
            fontOf(block(*view, "heading" + QString::number(level)), "H" + QString::number(level));
        EXPECT_NEAR(font.pointSizeF(), body * sizes[level - 1], 0.01) << level;
        EXPECT_EQ(font.weight(), QFont::DemiBold) << level;
    }
    // A heading of level 1 is twice the size of body text.
    EXPECT_NEAR(fontOf(block(*view, "heading1"), "H1").pointSizeF(),
                2 * fontOf(block(*view, "paragraph"), "Body").pointSizeF(), 0.01);
}

TEST_F(AppMarkdownThemeTest, ParagraphsListsQuotesCodeAndTables) {
    const auto view = show(
        "Text with `code` in it.\n\n- first\n- second\n\n> Quoted\n\n"
        "```\nlet x = 1\n```\n\n| Name | Key |\n| --- | --- |\n| Return | 36 |\n\n---\n\nEnd");

    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    // Reads the line height of the first text block in the paragraph's document, with a tolerance
    // of one pixel.
    EXPECT_NEAR(paragraph->document()->begin().blockFormat().lineHeight(), pixels(1.5, *view), 1);
    // Inline code is fixed at 9.4 points, below the 10-point body, and must resolve to a
    // fixed-pitch font.
    EXPECT_NEAR(fontOf(paragraph, "code").pointSizeF(), 9.4, 0.01);
    EXPECT_TRUE(QFontInfo(fontOf(paragraph, "code")).fixedPitch());

    // Looks the list item up by object name and takes the first match, which belongs to "first".
    auto* item = view->findChild<QWidget*>("listItem");
    ASSERT_NE(item, nullptr);
    // Padding below the item's text.
    MarkdownTextBlock* first = block(*view, "paragraph", 1);
    EXPECT_EQ(first->plainText(), "first");
    // Maps the text block's bottom edge into the item's coordinates; the rest of the item's height
    // below it is the padding.
    EXPECT_NEAR(item->height() - first->mapTo(item, QPoint(0, first->height())).y(),
                pixels(4.5, *view), 1);

    // Paragraph blocks in order are the opening text, "first", "second" and then the quote's text,
    // so the quote is index 3.
    MarkdownTextBlock* quoted = block(*view, "paragraph", 3);
    EXPECT_EQ(quoted->plainText(), "Quoted");
    EXPECT_TRUE(fontOf(quoted, "Quoted").italic());
    // The quote's text starts 20 points in from the view's left edge.
    EXPECT_NEAR(quoted->mapTo(view.get(), QPoint()).x(), pixels(20, *view), 1);

    MarkdownTextBlock* code = block(*view, "codeBlock");
    EXPECT_NEAR(code->contentsMargins().left(), pixels(body, *view), 1);
    EXPECT_NEAR(fontOf(code, "let").pointSizeF(), 9.4, 0.01);
    // The code block's direct parent must be a MarkdownHorizontalScroll.
    EXPECT_NE(qobject_cast<Platform::MarkdownHorizontalScroll*>(code->parentWidget()), nullptr);

    // Cells are counted across the header row first, so cells 0 and 1 are "Name" and "Key", and
    // cell 2 is "Return" in the body row.
    EXPECT_EQ(fontOf(block(*view, "tableCell", 0), "Name").weight(), QFont::DemiBold);
    EXPECT_EQ(fontOf(block(*view, "tableCell", 2), "Return").weight(), QFont::Normal);
    EXPECT_NEAR(block(*view, "tableCell", 2)->contentsMargins().left(), pixels(7.2, *view), 1);

    auto* divider = view->findChild<Platform::MarkdownDivider*>();
    ASSERT_NE(divider, nullptr);
    // Paragraph 4 is "End", the only paragraph after the divider.
    MarkdownTextBlock* end = block(*view, "paragraph", 4);
    // Measures from the divider's top, less one pixel, down to the top of "End", which must be 20
    // points.
    EXPECT_NEAR(end->mapTo(view.get(), QPoint()).y() - divider->mapTo(view.get(), QPoint()).y() - 1,
                pixels(20, *view), 1);
}

// Builds the theme twice and compares the results, so repeated calls give equal margins; one
// margin is in rem and another in em.
TEST_F(AppMarkdownThemeTest, EveryUseGetsTheSameTheme) {
    const Platform::MarkdownTheme a = appMarkdownTheme();
    const Platform::MarkdownTheme b = appMarkdownTheme();
    EXPECT_EQ(a.heading(1).marginTop, Platform::RelativeSize::rem(1.5));
    EXPECT_EQ(a.heading(1).marginTop, b.heading(1).marginTop);
    EXPECT_EQ(a.paragraph.marginBottom, Platform::RelativeSize::em(1));
}

// Relative luminance as sRGB defines it: each channel is linearised and then weighted. White gives
// 1 and black gives 0.
double luminance(QColor color) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// Contrast ratio from 1 to 21; black against white gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(QColor a, QColor b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// How far the open task's box stands out from the window around it: the strongest contrast of
// any of its pixels.
double openTaskContrast(const QPalette& palette) {
    std::unique_ptr<Platform::MarkdownView> view(appMarkdownView("- [ ] An open task"));
    view->setPalette(palette);
    view->resize(300, view->heightForWidth(300));
    view->show();
    QApplication::processEvents();
    // The marker is found by object name; without one the function returns 0, which fails the
    // light check of more than 1.4.
    auto* box = view->findChild<QWidget*>("taskMarker");
    EXPECT_NE(box, nullptr);
    if (!box) return 0;
    // Grabs only the marker's rectangle, mapped into the view's coordinates, rather than the whole
    // view.
    const QImage picture =
        view->grab(QRect(box->mapTo(view.get(), QPoint()), box->size())).toImage();
    const QColor window = palette.color(QPalette::Window);
    // Starts at 1, the lowest possible ratio, so a marker drawn in the window's own colour scores
    // 1.
    double strongest = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strongest = std::max(strongest, contrast(picture.pixelColor(x, y), window));
    return strongest;
}

// The light palette must pass 1.4, and the dark one must do at least as well as the light one.
TEST(TaskListTheme, TheOpenTaskStandsOutInADarkPaletteAsInALightOne) {
    const double light = openTaskContrast(QApplication::style()->standardPalette());
    const double dark = openTaskContrast(TestSupport::darkPalette());
    EXPECT_GT(light, 1.4);
    EXPECT_GE(dark, light) << "light " << light << ", dark " << dark;
}

}  // namespace
