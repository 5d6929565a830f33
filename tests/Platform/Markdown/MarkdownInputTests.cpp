#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "MarkdownViewFixture.h"
#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownInlines.h"
#include "Platform/Markdown/MarkdownTable.h"
#include "Platform/Markdown/MarkdownWordBreaks.h"

namespace {

using namespace MarkdownTesting;

QByteArray pngBytes() {
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    return bytes;
}

bool showsPicture(MarkdownTextBlock* block) {
    return block && block->document()->begin().begin().fragment().charFormat().isImageFormat();
}

QString pictureLink(const QString& path) {
    return "![a red dot](" + QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()) + ")";
}

// Pictures are read from regular files only, and only up to a size: a larger file shows the
// picture's description instead of being read whole.
TEST_F(MarkdownViewTest, PicturesAreReadUpToTheirSizeLimit) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        qint64 size;
        bool shown;
    } cases[] = {
        {"at the limit", Platform::MarkdownInlines::maxImageBytes, true},
        {"one byte past it", Platform::MarkdownInlines::maxImageBytes + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Bytes after the end of a PNG are not read as part of it.
        const QByteArray png = pngBytes();
        file.write(png);
        ASSERT_TRUE(file.resize(c.size));
        file.close();
        const auto view = show(pictureLink(path));
        MarkdownTextBlock* paragraph = block(*view, "paragraph");
        EXPECT_EQ(showsPicture(paragraph), c.shown);
        EXPECT_EQ(paragraph->plainText(),
                  c.shown ? QString(QChar::ObjectReplacementCharacter) : QString("a red dot"));
    }
}

// A FIFO never blocks the view: it is not a regular file, so its picture is never read.
TEST_F(MarkdownViewTest, APictureFromAFifoShowsItsDescription) {
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Held open for reading and writing, the FIFO opens without waiting and holds a picture.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const QByteArray png = pngBytes();
    ASSERT_EQ(::write(fd, png.constData(), size_t(png.size())), png.size());
    const auto view = show(pictureLink(path));
    ::close(fd);
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    EXPECT_FALSE(showsPicture(paragraph));
    EXPECT_EQ(paragraph->plainText(), "a red dot");
}

// A word wider than a layout can hold (here 128 KB) in a table cell wraps inside its cell, so
// all of it can be read; its text stays whole for assistive technology.
TEST_F(MarkdownViewTest, AHugeWordInATableCellCanBeReadToItsEnd) {
    const QString word = QString("0123456789abcdef").repeated(8 * 1024);
    const auto view = show("| head |\n| --- |\n| " + word + " |\n");
    auto* table = view->findChild<Platform::MarkdownTable*>();
    ASSERT_NE(table, nullptr);
    auto* cell = static_cast<MarkdownTextBlock*>(table->cell(1, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->plainText(), word);
    // Every line of the cell lies inside the cell, and the cell inside what the table can
    // scroll to.
    const QRect content = cell->contentsRect();
    EXPECT_LE(cell->document()->idealWidth(), content.width() + 0.5);
    EXPECT_LE(cell->document()->size().height(), content.height() + 1);
    auto* scroll = qobject_cast<Platform::MarkdownHorizontalScroll*>(table->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const int reachable =
        scroll->width() +
        (scroll->horizontalScrollBar() ? scroll->horizontalScrollBar()->maximum() : 0);
    EXPECT_LE(cell->mapTo(table, QPoint(cell->width(), 0)).x(), reachable);
    EXPECT_EQ(table->width(), table->geometry().width());
    EXPECT_LE(table->width(), reachable);
}

// A table cell keeps a word of the longest length whole, and lets a longer one break.
TEST_F(MarkdownViewTest, TableCellsKeepWordsWholeUpToTheLongWordLength) {
    for (const qsizetype length : {Platform::longWordLength, Platform::longWordLength + 1}) {
        SCOPED_TRACE(length);
        const QString word = QString("w").repeated(length);
        const auto view = show("| head |\n| --- |\n| " + word + " |\n");
        auto* cell = static_cast<MarkdownTextBlock*>(
            view->findChild<Platform::MarkdownTable*>()->cell(1, 0));
        const int wordWidth = QFontMetrics(cell->font()).horizontalAdvance(word);
        if (length == Platform::longWordLength)
            EXPECT_GE(cell->minimumSizeHint().width(), wordWidth);
        else
            EXPECT_LT(cell->minimumSizeHint().width(), wordWidth / 10);
        EXPECT_EQ(cell->plainText(), word);
    }
}

// A link after a long word is found where it shows: the word's breaks shift no link.
TEST_F(MarkdownViewTest, ALinkAfterALongWordIsFoundWhereItShows) {
    const QString word = QString("x").repeated(Platform::longWordLength * 2);
    const auto view = show(word + " [here](https://example.com/here)");
    MarkdownTextBlock* paragraph = block(*view, "paragraph");
    ASSERT_EQ(paragraph->links().size(), 1u);
    EXPECT_EQ(paragraph->links().front().text, "here");
    const std::vector<QRect> lines = paragraph->linkLines(0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(paragraph->anchorAt(lines.front().center()), "https://example.com/here");
}

// Breaks go between the characters a reader sees, never inside one (a letter with its accent,
// an emoji sequence), and every run keeps its format.
TEST(MarkdownWordBreaks, BreakBetweenWholeCharactersOfLongWordsOnly) {
    const QString accented = QString("e\u0301").repeated(60);  // "é" as a letter and an accent
    const QString family = QString::fromUtf8("👩‍👩‍👧").repeated(20);
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText("short words " + accented.left(60));
    cursor.insertText(accented.mid(60) + family, bold);
    cursor.insertText(" end", QTextCharFormat());
    Platform::MarkdownTextContent content = Platform::MarkdownTextContent::of(document);
    ASSERT_TRUE(Platform::breakLongWords(content));

    const auto& fragments = content.paragraphs.front().fragments;
    ASSERT_EQ(fragments.size(), 3u);
    QString joined;
    for (const auto& [run, format] : fragments) joined += run;
    EXPECT_EQ(QString(joined).remove(Platform::wordBreak), document.toPlainText());
    EXPECT_TRUE(
        fragments[0].first.startsWith("short words e\u0301" + QString(Platform::wordBreak)));
    EXPECT_EQ(fragments[1].second.fontWeight(), QFont::Bold);
    EXPECT_TRUE(fragments[2].first == " end");
    const QStringList pieces = joined.section(' ', 2, 2).split(Platform::wordBreak);
    EXPECT_EQ(pieces.size(), 60 + 20);
    for (const QString& piece : pieces)
        EXPECT_TRUE(piece == "e\u0301" || piece == QString::fromUtf8("👩‍👩‍👧"))
            << piece.toStdString();

    // Words no longer than the limit are left as they are.
    Platform::MarkdownTextContent shortWords = Platform::MarkdownTextContent::of(document);
    shortWords.paragraphs.front().fragments = {{"plain words only", {}}};
    EXPECT_FALSE(Platform::breakLongWords(shortWords));
    EXPECT_EQ(shortWords.paragraphs.front().fragments.front().first, "plain words only");
}

}  // namespace
