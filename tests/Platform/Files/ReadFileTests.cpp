/*
 * Checks Platform::readRegularFile, which takes a path and a byte limit and gives either the whole
 * contents or an error carrying the path, a reason and a message of the form "cannot read <path>:
 * <reason>". The fixture writes each case into a temporary folder. The cases cover files at and
 * past the limit, things that are not regular files, a missing path, and a /proc file whose
 * reported size is wrong.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Platform/Files/ReadFile.h"

namespace {

class ReadFile : public ::testing::Test {
protected:
    // Writes the contents to a file in the temporary folder, truncating any earlier file of that
    // name, and returns its full path. It uses EXPECT rather than ASSERT because the helper
    // returns a value.
    QString write(const QString& name, const QByteArray& contents) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return file.fileName();
    }
    QTemporaryDir folder_;
};

}  // namespace

TEST_F(ReadFile, ReadsARegularFileUpToTheLimit) {
    struct Case {
        QByteArray contents;
        qint64 limit;
    };
    // The limit is inclusive: ten bytes are read under a limit of ten, and an empty file reads
    // even with a limit of zero.
    const Case cases[] = {{"", 0}, {"0123456789", 10}, {"0123456789", 11}, {"x", 1 << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto read = Platform::readRegularFile(write("file", c.contents), c.limit);
        ASSERT_TRUE(read.has_value()) << read.error().message().toStdString();
        EXPECT_EQ(*read, c.contents);
    }
}

TEST_F(ReadFile, RefusesAFileOnePastTheLimitNamingIt) {
    const QString path = write("big", "0123456789");
    const auto read = Platform::readRegularFile(path, 9);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().path, path);
    EXPECT_EQ(read.error().reason, "larger than 9 bytes");
    EXPECT_EQ(read.error().message(), "cannot read " + path + ": larger than 9 bytes");
    // A limit of zero refuses a ten-byte file, so zero is not taken as meaning no limit.
    const auto mebibytes = Platform::readRegularFile(path, 0);
    ASSERT_FALSE(mebibytes.has_value());
    // A limit of exactly 2 * 1024 * 1024 bytes is named in the reason as mebibytes rather than
    // bytes.
    EXPECT_EQ(Platform::readRegularFile(write("huge", QByteArray(2 * 1024 * 1024 + 1, 'x')),
                                        2 * 1024 * 1024)
                  .error()
                  .reason,
              "larger than 2 MiB");
}

TEST_F(ReadFile, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    const QString fifo = folder_.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder_.path()).mkdir("folder"));
    for (const QString& path : {fifo, folder_.filePath("folder"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        const auto read = Platform::readRegularFile(path, 1024);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message(), "cannot read " + path + ": not a regular file");
    }
}

TEST_F(ReadFile, AMissingFileGivesTheSystemsReason) {
    const QString path = folder_.filePath("missing");
    const auto read = Platform::readRegularFile(path, 1024);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message(), "cannot read " + path + ": No such file or directory");
}

// /proc/self/status reports a size of 0 and holds over a hundred bytes: read as a file that
// grows while it is read. Within the limit it is read whole; past the limit it is refused,
// not cut to the limit.
TEST_F(ReadFile, AFileThatGrowsWhileItIsReadIsBoundByTheLimit) {
    const QString path = QStringLiteral("/proc/self/status");
    if (!QFile::exists(path)) GTEST_SKIP() << "no /proc on this machine";
    const auto whole = Platform::readRegularFile(path, 1 << 20);
    ASSERT_TRUE(whole.has_value()) << whole.error().message().toStdString();
    EXPECT_TRUE(whole->startsWith("Name:")) << whole->left(80).toStdString();
    EXPECT_TRUE(whole->endsWith('\n'));

    const auto cut = Platform::readRegularFile(path, 10);
    ASSERT_FALSE(cut.has_value()) << cut->toStdString();
    EXPECT_EQ(cut.error().message(), "cannot read " + path + ": larger than 10 bytes");
}
