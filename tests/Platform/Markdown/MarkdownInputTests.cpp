#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFragment>

#include "MarkdownViewFixture.h"
#include "Platform/Markdown/MarkdownInlines.h"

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

}  // namespace
