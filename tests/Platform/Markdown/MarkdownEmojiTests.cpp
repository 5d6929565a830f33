#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "MarkdownViewFixture.h"
#include "Platform/Widgets/ColorEmoji.h"
#include "support/gui/DrawnColors.h"

namespace {

using namespace MarkdownTesting;

// The box around what is drawn in a strong colour (the text is black or gray); null when none.
QRect colouredBox(const QImage& picture) {
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (TestSupport::isStrongColour(picture.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// The fonts a block's text is shaped in, laid out again at its width.
QStringList shapedFamilies(MarkdownTextBlock& block) {
    QStringList families;
    for (QTextBlock paragraph = block.document()->begin(); paragraph.isValid();
         paragraph = paragraph.next()) {
        QTextLayout* layout = paragraph.layout();
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(block.contentsRect().width());
        layout->endLayout();
        for (int i = 0; i < layout->lineCount(); ++i)
            for (const QGlyphRun& run : layout->lineAt(i).glyphRuns())
                families << run.rawFont().familyName();
    }
    return families;
}

class MarkdownEmoji : public MarkdownViewTest {
protected:
    void SetUp() override {
        if (!QFontDatabase::hasFamily(Platform::colorEmojiFamily))
            GTEST_SKIP() << "the colour emoji font is not installed (scripts/install-deps)";
        MarkdownViewTest::SetUp();
    }
};

// Text shaping reads a colour glyph's picture again for its width every time a block is laid
// out, at every width: emoji are laid out as objects instead, drawn where the text would have
// put them.
TEST_F(MarkdownEmoji, AreDrawnWhereTextPutsThemWithoutBeingShapedAsText) {
    const QString text =
        QString::fromUtf8("Party 🎉🎉 time, 😀 and ☺️ with 👍🏽 and 👩‍💻 end");
    const int width = 400;
    const auto view = show(text, MarkdownTheme::defaultTheme(), width);
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    ASSERT_NE(paragraph, nullptr);

    // The same text, its emoji in the colour font, as a plain document draws it.
    QTextDocument plain;
    plain.setDocumentMargin(0);
    plain.setDefaultFont(paragraph->document()->defaultFont());
    QTextCursor(&plain).insertText(text,
                                   paragraph->document()->begin().begin().fragment().charFormat());
    Platform::preferColorEmoji(plain);
    plain.setTextWidth(paragraph->contentsRect().width());
    QImage expected(paragraph->contentsRect().size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    plain.drawContents(&painter);
    painter.end();
    QImage shown(paragraph->contentsRect().size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    paragraph->render(&shown, QPoint(), QRegion(paragraph->contentsRect()), QWidget::DrawChildren);

    const QRect want = colouredBox(expected);
    const QRect got = colouredBox(shown);
    ASSERT_FALSE(want.isNull());
    EXPECT_LE(std::abs(got.left() - want.left()), 1);
    EXPECT_LE(std::abs(got.right() - want.right()), 1);
    EXPECT_LE(std::abs(got.top() - want.top()), 1);
    EXPECT_LE(std::abs(got.bottom() - want.bottom()), 1);
    EXPECT_NEAR(paragraph->height(), std::ceil(plain.size().height()), 1);
    const QStringList families = shapedFamilies(*paragraph);
    EXPECT_FALSE(families.contains(Platform::colorEmojiFamily))
        << families.join(", ").toStdString();
}

// A cluster of joined emoji longer than any emoji (people joined without end) stays text: as one
// object it would be one picture as wide as all of them.
TEST_F(MarkdownEmoji, OnlyClustersAsLongAsAnEmojiBecomeObjects) {
    struct Case {
        const char* name;
        QString text;
        bool shapedAsText;
    };
    const std::vector<Case> cases{
        {"family with skin tones", QString::fromUtf8("👩🏽‍👩🏽‍👦🏽‍👦🏽"),
         false},
        {"flag of a region", QString::fromUtf8("🏴󠁧󠁢󠁳󠁣󠁴󠁿"), false},
        {"endless chain", QString::fromUtf8("👩‍").repeated(40) + QString::fromUtf8("👩"), true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto view = show("Before " + each.text + " after");
        MarkdownTextBlock* paragraph = block(*view, "paragraph");
        ASSERT_NE(paragraph, nullptr);
        EXPECT_EQ(paragraph->plainText().toStdString(),
                  ("Before " + each.text + " after").toStdString());
        EXPECT_EQ(shapedFamilies(*paragraph).contains(Platform::colorEmojiFamily),
                  each.shapedAsText);
    }
}

// Assistive technology, links and the block's plain text read the emoji as written, and links
// after emoji are found where they are drawn.
TEST_F(MarkdownEmoji, KeepTheirTextForReadersAndLinks) {
    const auto view = show(QString::fromUtf8(
        "🎉🎉🎉 See [the 😀 notes](https://example.com/notes) and 👩‍💻 "
        "[more](https://example.com/more)"));
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    ASSERT_NE(paragraph, nullptr);
    const QString written =
        QString::fromUtf8("🎉🎉🎉 See the 😀 notes and 👩‍💻 more");
    EXPECT_EQ(paragraph->plainText().toStdString(), written.toStdString());
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(paragraph)->text(QAccessible::Name).toStdString(),
        written.toStdString());
    ASSERT_EQ(paragraph->links().size(), 2U);
    EXPECT_EQ(paragraph->links()[0].text.toStdString(), "the 😀 notes");
    for (int index = 0; index < 2; ++index) {
        const std::vector<QRect> lines = paragraph->linkLines(index);
        ASSERT_FALSE(lines.empty()) << index;
        EXPECT_EQ(paragraph->anchorAt(lines.front().center()), paragraph->links()[index].target);
    }

    // Written into again, the block still reads its earlier emoji as written.
    QTextCursor end(paragraph->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromUtf8(" 🎈"));
    paragraph->contentChanged();
    EXPECT_EQ(paragraph->plainText().toStdString(),
              (written + QString::fromUtf8(" 🎈")).toStdString());
}

// Emoji without spaces between them still wrap inside the width, and a table cell is as wide
// as its widest emoji at least.
TEST_F(MarkdownEmoji, WrapInsideTheWidthAndWidenCells) {
    const auto view =
        show(QString::fromUtf8("😀").repeated(300) + QString::fromUtf8("\n\n| a |\n| - |\n| 🎉 |\n"),
             MarkdownTheme::defaultTheme(), 300);
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    ASSERT_NE(paragraph, nullptr);
    const int line = paragraph->fontMetrics().height();
    EXPECT_GT(paragraph->height(), 5 * line);
    EXPECT_LE(paragraph->document()->idealWidth(), paragraph->contentsRect().width() + 0.5);
    MarkdownTextBlock* cell = nullptr;
    for (MarkdownTextBlock* each : blocks(*view))
        if (each->plainText() == QString::fromUtf8("🎉")) cell = each;
    ASSERT_NE(cell, nullptr);
    const int emojiWidth =
        int(QFontMetricsF(QFont(Platform::colorEmojiFamily)).horizontalAdvance("🎉"));
    EXPECT_GE(cell->minimumSizeHint().width(), emojiWidth / 2);
    EXPECT_GE(colouredBox(cell->grab().toImage()).width(), emojiWidth / 2);
}

}  // namespace
