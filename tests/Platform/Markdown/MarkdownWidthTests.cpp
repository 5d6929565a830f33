#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "MarkdownViewFixture.h"
#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownNodes.h"
#include "Platform/Markdown/MarkdownTable.h"
#include "support/gui/NestedMarkdown.h"

namespace {

using namespace MarkdownTesting;

// Release notes that are wider than any sheet: a table of seven columns, a long inline-code
// token, a word longer than a line in a paragraph, a list item and a quote, and a long line of
// code.
QString wideNotes() {
    const QString word = QString("Supercalifragilistic").repeated(12);
    return "# Wide notes\n\n"
           "| Action | Target | Window | Menu | Button | Typing | Result |\n"
           "| --- | --- | --- | --- | --- | --- | --- |\n"
           "| Select Menu Item | frontmost app | main window | File > Export | Save | none | "
           "selected |\n\n"
           "Run `" +
           QString("select-menu-item-with-a-very-long-name-").repeated(4) +
           "` to try it.\n\n"
           "A paragraph of ordinary words that wraps at every width the view is given.\n\n" +
           word + " ends this paragraph.\n\n- An item with " + word + "\n\n> Quoted " + word +
           "\n\n```\nlet result = " + QString("value + ").repeated(40) + "1\n```\n";
}

// Every line of every text block lies inside the viewport and inside its block; blocks that
// scroll sideways themselves stay inside the viewport.
void expectEveryLineInside(const QWidget& viewport, const MarkdownView& view) {
    for (MarkdownTextBlock* text : view.findChildren<MarkdownTextBlock*>()) {
        SCOPED_TRACE(text->plainText().left(40).toStdString());
        QWidget* shown = text;
        for (QWidget* up = text->parentWidget(); up && up != &view; up = up->parentWidget())
            if (qobject_cast<Platform::MarkdownHorizontalScroll*>(up)) shown = up;
        const QRect onViewport(shown->mapTo(&viewport, QPoint(0, 0)), shown->size());
        EXPECT_GE(onViewport.left(), 0);
        EXPECT_LE(onViewport.right(), viewport.width() - 1);
        if (shown != text) {
            // Inside a sideways scroll, the block shows in full height above the scroll bar.
            const auto* scroll = static_cast<Platform::MarkdownHorizontalScroll*>(shown);
            EXPECT_LE(text->mapTo(scroll, QPoint(0, text->height())).y(), scroll->shownHeight());
            continue;
        }
        const QRect content = text->contentsRect();
        const QTextDocument* document = text->document();
        EXPECT_LE(document->size().height(), content.height() + 1);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QRectF line =
                    layout->lineAt(i).naturalTextRect().translated(layout->position());
                EXPECT_LE(line.right(), content.width() + 0.5) << "line " << i;
                EXPECT_LE(line.bottom(), content.height() + 0.5) << "line " << i;
            }
        }
    }
}

// As in the What's New sheet: the view stretched to a vertical scroll area's full width with a
// minimum width of 0, in a padded box, sideways scrolling off; laid out and painted.
struct Sheet {
    std::unique_ptr<QScrollArea> area = std::make_unique<QScrollArea>();
    MarkdownView* view = new MarkdownView;
    QWidget* box = new QWidget;

    Sheet(const QString& markdown, int width, const MarkdownTheme& theme) {
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(view);
        layout->addStretch();
        view->setMinimumWidth(0);
        view->setTheme(theme);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(box);
        view->setMarkdown(markdown);
        area->resize(width, 400);
        area->show();
        QApplication::processEvents();
        area->grab();
    }
};

TEST_F(MarkdownViewTest, WideContentWrapsOrScrollsInsideTheViewportAtEveryWidth) {
    for (const int width : {160, 280, 430, 700}) {
        SCOPED_TRACE(width);
        const Sheet sheet(wideNotes(), width, MarkdownTheme::defaultTheme());
        QWidget* box = sheet.box;

        const QWidget& viewport = *sheet.area->viewport();
        EXPECT_LE(box->width(), viewport.width());
        expectEveryLineInside(viewport, *sheet.view);
        // The table keeps its columns readable and scrolls sideways inside itself instead.
        auto* table = sheet.view->findChild<Platform::MarkdownTable*>();
        ASSERT_NE(table, nullptr);
        auto* tableScroll =
            qobject_cast<Platform::MarkdownHorizontalScroll*>(table->parentWidget());
        ASSERT_NE(tableScroll, nullptr);
        if (width < 430) {
            ASSERT_NE(tableScroll->horizontalScrollBar(), nullptr);
            EXPECT_GT(tableScroll->horizontalScrollBar()->maximum(), 0);
        }
    }
}

TEST_F(MarkdownViewTest, AWordLongerThanTheLineBreaksAnywhere) {
    const QString word = QString("abcdefghij").repeated(30);
    for (const int width : {120, 300, 500}) {
        SCOPED_TRACE(width);
        const auto view = show(word + " tail", MarkdownTheme::defaultTheme(), width);
        MarkdownTextBlock* paragraph = block(*view, "paragraph");
        ASSERT_NE(paragraph, nullptr);
        EXPECT_LE(paragraph->width(), width);
        EXPECT_EQ(paragraph->plainText(), word + " tail");
        view->grab();
        expectEveryLineInside(*view, *view);
    }
}

// Quotes nested deeper than the width allows stop indenting, so that the innermost text keeps a
// readable width inside the viewport and shows.
TEST_F(MarkdownViewTest, DeeplyNestedQuotesKeepTheirTextVisibleInsideTheView) {
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    theme.blockquote.padding.leading = RS::em(2);
    theme.blockquote.padding.trailing = RS::em(1);
    for (const int depth : {12, 16, 64}) {
        SCOPED_TRACE(depth);
        const Sheet sheet(QString("> ").repeated(depth) + "innermost words", 430, theme);
        const QWidget& viewport = *sheet.area->viewport();
        EXPECT_LE(sheet.box->width(), viewport.width());
        expectEveryLineInside(viewport, *sheet.view);
        MarkdownTextBlock* innermost = block(*sheet.view, "paragraph");
        ASSERT_NE(innermost, nullptr);
        EXPECT_GE(innermost->width(), innermost->fontMetrics().averageCharWidth() * 12);
        const QImage drawn = innermost->grab().toImage();
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) ink += drawn.pixelColor(x, y).lightness() < 128;
        EXPECT_GT(ink, 20);
    }
}

// Lists, and quotes and tables in them, nested at any depth up to the limit and one past it,
// in a sheet as wide as the What's New sheet and in a narrower one: the indents give way
// before the text does, so every text block keeps a readable width and nothing reaches past
// the viewport.
struct DeepNesting {
    int depth;
    TestSupport::Nesting nesting;
};

void PrintTo(const DeepNesting& row, std::ostream* out) {
    *out << row.depth << " deep, " << TestSupport::nestingName(row.nesting);
}

class DeeplyNested : public MarkdownViewTest, public ::testing::WithParamInterface<DeepNesting> {};

TEST_P(DeeplyNested, TextKeepsAReadableWidthInsideTheViewport) {
    // As the application's theme indents quotes and spaces list items.
    MarkdownTheme theme = MarkdownTheme::defaultTheme();
    theme.blockquote.padding.leading = RS::em(2);
    theme.blockquote.padding.trailing = RS::em(1);
    theme.listItem.padding.bottom = RS::em(0.45);
    const QString markdown = TestSupport::nestedMarkdown(GetParam().depth, GetParam().nesting);
    for (const int width : {430, 300}) {
        SCOPED_TRACE(width);
        const Sheet sheet(markdown, width, theme);
        const QWidget& viewport = *sheet.area->viewport();
        EXPECT_LE(sheet.box->width(), viewport.width());
        EXPECT_EQ(TestSupport::overhang(viewport, *sheet.view), 0);
        EXPECT_EQ(TestSupport::unreadableTextBlocks(*sheet.view), "");
    }
}

using enum TestSupport::Nesting;
INSTANTIATE_TEST_SUITE_P(
    Depths, DeeplyNested,
    ::testing::Values(DeepNesting{3, list}, DeepNesting{20, list}, DeepNesting{30, list},
                      DeepNesting{Platform::maxNesting, list},
                      DeepNesting{Platform::maxNesting + 1, list}, DeepNesting{20, quoteInList},
                      DeepNesting{Platform::maxNesting, quoteInList},
                      DeepNesting{30, tableInQuoteInList},
                      DeepNesting{Platform::maxNesting, tableInQuoteInList},
                      DeepNesting{Platform::maxNesting + 1, tableInQuoteInList}));

// Set directly into a resizable scroll area, the view is as tall as its content at the width
// it is given, with no blank space between its blocks.
TEST_F(MarkdownViewTest, MinimumHeightIsTheLaidOutHeightForTheWidth) {
    QString notes = "# Notes\n\n";
    for (int i = 0; i < 12; ++i)
        notes += "## Version " + QString::number(i) +
                 "\n\nA paragraph of a few words that wrap at narrow widths.\n\n- one\n- two\n\n";
    auto view = std::make_unique<MarkdownView>(notes);
    view->resize(400, 10);
    EXPECT_EQ(view->minimumSizeHint().height(), view->heightForWidth(400));

    QScrollArea area;
    area.setWidgetResizable(true);
    auto* shown = new MarkdownView(notes);
    area.setWidget(shown);
    area.resize(430, 300);
    area.show();
    QApplication::processEvents();
    EXPECT_EQ(shown->height(), shown->heightForWidth(shown->width()));
    EXPECT_LT(gap(block(*shown, "heading1"), block(*shown, "heading2"), *shown), 40);
}

}  // namespace
