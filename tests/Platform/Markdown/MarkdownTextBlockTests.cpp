/*
 * Tests that text blocks and text content reproduce and measure what a QTextDocument would. Each
 * writer function fills a document through a cursor, and a test runs the same writer into two
 * documents so that they start from identical content. The first test fills a block's document,
 * calls contentChanged, and compares the document the block hands back with one built by
 * preferColorEmoji, MarkdownTextContent::of, emojiAsObjects and fill. The others compare blocks
 * measured in a shared document, and text measured without a document, against a QTextDocument's
 * own idealWidth and size.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Markdown/MarkdownEmoji.h"
#include "Platform/Markdown/MarkdownTextBlock.h"
#include "Platform/Markdown/MarkdownTextContent.h"
#include "Platform/Widgets/ColorEmoji.h"

namespace {

using Platform::MarkdownSharedDocument;
using Platform::MarkdownTextBlock;

// A named writer; the name goes to SCOPED_TRACE so that a failure shows which content broke.
struct WrittenCase {
    const char* name;
    std::function<void(QTextCursor&)> write;
};

// One paragraph of several fragments: plain, bold red, an anchor run, then a line separator that
// breaks the line without starting a new block, and an emoji.
void writeStyledRuns(QTextCursor& cursor) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(Qt::red);
    cursor.insertText("Plain, ");
    cursor.insertText("bold red", bold);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("https://example.com/notes");
    cursor.insertText(" and a link", link);
    cursor.insertText(QString(QChar::LineSeparator) + "after the break 😀");
}

// Gives three blocks: a centred first one with a fixed line height, a second whose block char
// format is monospace, and an empty third left by the trailing insertBlock.
void writeParagraphs(QTextCursor& cursor) {
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLineHeight(20, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(centred);
    cursor.insertText("first line");
    QTextCharFormat mono;
    mono.setFontFamilies({"DejaVu Sans Mono"});
    cursor.insertBlock(QTextBlockFormat(), mono);
    cursor.insertText("second line", mono);
    cursor.insertBlock();
}

// The picture is registered as a resource named "picture" and carries naturalImageSize, so the
// rebuilt document must keep both the resource and the property.
void writeImage(QTextCursor& cursor) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl("picture"), picture);
    QTextImageFormat format;
    format.setName("picture");
    format.setWidth(40);
    format.setHeight(20);
    format.setProperty(MarkdownTextBlock::naturalImageSize, QSizeF(40, 20));
    cursor.insertText("Before ");
    cursor.insertImage(format);
    cursor.insertText(" after");
}

// Paragraph by paragraph, the block formats and the runs of text with their formats.
void expectSameContent(const QTextDocument& actual, const QTextDocument& expected) {
    // Asserting equal block counts first ends the function before the loop could walk off the end
    // of the shorter document.
    ASSERT_EQ(actual.blockCount(), expected.blockCount());
    for (QTextBlock one = actual.begin(), other = expected.begin(); one.isValid();
         one = one.next(), other = other.next()) {
        EXPECT_EQ(one.blockFormat(), other.blockFormat());
        EXPECT_EQ(one.charFormat(), other.charFormat());
        auto run = one.begin();
        auto otherRun = other.begin();
        // The loop stops at the shorter run list; the check after it fails if either block still
        // has fragments left.
        for (; !run.atEnd() && !otherRun.atEnd(); ++run, ++otherRun) {
            EXPECT_EQ(run.fragment().text().toStdString(),
                      otherRun.fragment().text().toStdString());
            EXPECT_EQ(run.fragment().charFormat(), otherRun.fragment().charFormat());
        }
        EXPECT_TRUE(run.atEnd() && otherRun.atEnd());
    }
}

// A block lets its document go once its content is set, and makes it again when painted or
// asked for it: the new one holds the same text, formats, links and pictures (its emoji as
// objects standing for them).
TEST(MarkdownTextBlock, MakesItsDocumentAgainWithTheSameTextAndFormats) {
    const std::vector<WrittenCase> cases{
        {"styled runs", writeStyledRuns},
        {"paragraphs", writeParagraphs},
        {"image", writeImage},
    };
    // One shared document serves every case, as it would serve many blocks in a view.
    const auto shared = std::make_shared<MarkdownSharedDocument>();
    for (const WrittenCase& row : cases) {
        SCOPED_TRACE(row.name);
        QTextDocument expected;
        QTextCursor expectedCursor(&expected);
        row.write(expectedCursor);
        // Emoji become objects in the content path, so the block's document is compared with
        // withObjects, while its plain text is compared with the original expected document.
        Platform::preferColorEmoji(expected);
        Platform::MarkdownTextContent content = Platform::MarkdownTextContent::of(expected);
        Platform::emojiAsObjects(content);
        QTextDocument withObjects;
        content.fill(withObjects);

        MarkdownTextBlock block("paragraph", shared);
        QTextCursor cursor(block.document());
        row.write(cursor);
        // Only after contentChanged does the block take what was written; the block.document()
        // calls below get a document made again from that content.
        block.contentChanged();
        EXPECT_EQ(block.plainText(), expected.toPlainText());
        expectSameContent(*block.document(), withObjects);
        EXPECT_EQ(block.document()->resource(QTextDocument::ImageResource, QUrl("picture")),
                  expected.resource(QTextDocument::ImageResource, QUrl("picture")));
    }
}

// Blocks without a document of their own take turns in the shared one; each measures as its
// own document would.
TEST(MarkdownTextBlock, MeasuresInTheSharedDocumentAsInItsOwn) {
    const auto shared = std::make_shared<MarkdownSharedDocument>();
    std::vector<std::unique_ptr<MarkdownTextBlock>> blocks;
    for (const QString& text :
         {QString("A paragraph of ordinary words that wraps at the narrower widths. ").repeated(3),
          QString("Short one"),
          QString("Another, with a somewhatlongerword, to wrap. ").repeated(4)}) {
        blocks.push_back(std::make_unique<MarkdownTextBlock>("paragraph", shared));
        QTextCursor(blocks.back()->document()).insertText(text);
        blocks.back()->contentChanged();
    }
    const std::vector<int> widths{60, 150, 400};
    std::vector<std::vector<int>> heights(blocks.size());
    std::vector<int> idealWidths;
    // Ideal widths are read before any heightForWidth call, so the two measurements are taken in a
    // fixed order in the shared document.
    for (const auto& block : blocks) idealWidths.push_back(block->sizeHint().width());
    for (const int width : widths)
        for (size_t i = 0; i < blocks.size(); ++i)
            heights[i].push_back(blocks[i]->heightForWidth(width));
    for (size_t i = 0; i < blocks.size(); ++i) {
        QTextDocument* own = blocks[i]->document();
        // A text width of -1 turns wrapping off, so idealWidth is the widest unwrapped line.
        own->setTextWidth(-1);
        // The hint is the rounded-up ideal width, capped at 60 average character widths; for
        // example, an ideal width of 437.2 gives 438 unless 60 average widths come to less.
        EXPECT_EQ(idealWidths[i], std::min(int(std::ceil(own->idealWidth())),
                                           blocks[i]->fontMetrics().averageCharWidth() * 60));
        for (size_t w = 0; w < widths.size(); ++w) {
            own->setTextWidth(widths[w]);
            // Heights are rounded up, as the block rounds them, before they are compared at each
            // of the three widths.
            EXPECT_EQ(heights[i][w], int(std::ceil(own->size().height())))
                << "block " << i << " at " << widths[w];
        }
    }
}

// Mixes a demi-bold run, a 9.4-point monospace run, an 18-point word, right-to-left Hebrew, an
// accented letter and an emoji in one block with a fixed line height.
void writeFormattedRuns(QTextCursor& cursor) {
    QTextBlockFormat spaced;
    spaced.setLineHeight(6, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(spaced);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::DemiBold);
    QTextCharFormat code;
    code.setFontFamilies({"DejaVu Sans Mono"});
    code.setFontPointSize(9.4);
    QTextCharFormat big;
    big.setFontPointSize(18);
    cursor.insertText("See ");
    cursor.insertText("the notes", bold);
    cursor.insertText(" and ");
    cursor.insertText("code()", code);
    cursor.insertText(" in a bigger ");
    cursor.insertText("word", big);
    cursor.insertText(" with שלום mixed in, café and 😀 too.");
}

// Three monospace blocks, the middle one empty, and tabs in the last.
void writeCodeLines(QTextCursor& cursor) {
    QTextBlockFormat spaced;
    spaced.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    QTextCharFormat code;
    code.setFontFamilies({"DejaVu Sans Mono"});
    cursor.setBlockFormat(spaced);
    cursor.setBlockCharFormat(code);
    cursor.insertText("let windows = app.windows()", code);
    cursor.insertBlock(spaced, code);
    cursor.insertBlock(spaced, code);
    cursor.insertText("\tindented\twith tabs", code);
}

// A right-aligned cell holding one long word followed by short ones.
void writeCell(QTextCursor& cursor) {
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.setBlockFormat(right);
    cursor.insertText("Supercalifragilistic 48 ms");
}

// Text is measured with text layouts rather than a document wherever that gives the document's
// own figures: unwrapped, the widest line and the height; laid out one word a line, the widest
// word.
TEST(MarkdownTextContent, MeasuresTextAsADocumentLaysItOut) {
    const std::vector<WrittenCase> cases{
        {"styled runs", writeStyledRuns},
        {"paragraphs", writeParagraphs},
        {"formatted runs", writeFormattedRuns},
        {"code lines", writeCodeLines},
        {"cell", writeCell},
        {"empty", [](QTextCursor&) {}},
    };
    for (const WrittenCase& row : cases) {
        SCOPED_TRACE(row.name);
        QTextDocument document;
        QFont font("DejaVu Sans");
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
        QTextCursor cursor(&document);
        row.write(cursor);
        const auto extent = Platform::MarkdownTextContent::of(document).extent(true);
        ASSERT_TRUE(extent);
        QTextOption option = document.defaultTextOption();
        // No wrap and no text width make the document's idealWidth and height the unwrapped
        // figures that extent must match.
        option.setWrapMode(QTextOption::NoWrap);
        document.setDefaultTextOption(option);
        document.setTextWidth(-1);
        EXPECT_DOUBLE_EQ(extent->unwrapped.width(), document.idealWidth());
        EXPECT_DOUBLE_EQ(extent->unwrapped.height(), document.size().height());

        option.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(option);
        // A width of 1 makes the document break at every word boundary, so its idealWidth becomes
        // the width of its widest word.
        document.setTextWidth(1);
        // Tabs stop where a document puts them: their text is left to one.
        if (document.toPlainText().contains('\t'))
            EXPECT_FALSE(extent->widestWord);
        else
            EXPECT_DOUBLE_EQ(extent->widestWord.value_or(-1), document.idealWidth());
    }
}

// What only a document lays out is left to one.
TEST(MarkdownTextContent, LeavesPicturesAndIndentsToADocument) {
    QTextDocument pictured;
    QTextCursor cursor(&pictured);
    writeImage(cursor);
    // An inline picture leaves no extent.
    EXPECT_FALSE(Platform::MarkdownTextContent::of(pictured).extent(false));

    QTextDocument indented;
    QTextBlockFormat indent;
    indent.setIndent(1);
    // One indented block, even with no text, is enough to leave no extent.
    QTextCursor(&indented).setBlockFormat(indent);
    EXPECT_FALSE(Platform::MarkdownTextContent::of(indented).extent(false));
}

}  // namespace
