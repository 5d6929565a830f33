#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Platform/Files/ReadFile.h"

namespace {

class ReadFile : public ::testing::Test {
protected:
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
    const auto mebibytes = Platform::readRegularFile(path, 0);
    ASSERT_FALSE(mebibytes.has_value());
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
