#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "Platform/Files/WriteFile.h"
#include "support/FileSizeLimit.h"

namespace {

using Platform::replaceFileWhole;

class WriteFile : public ::testing::Test {
protected:
    QByteArray contents(const QString& name) const {
        QFile file(folder_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QStringList entries() const { return QDir(folder_.path()).entryList(QDir::Files); }
    QTemporaryDir folder_;
};

}  // namespace

TEST_F(WriteFile, ReplacesTheFileAndKeepsItsPermissions) {
    const QString path = folder_.filePath("a.json");
    ASSERT_TRUE(replaceFileWhole(path, "first"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(replaceFileWhole(path, "second"));
    EXPECT_EQ(contents("a.json"), "second");
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(entries(), QStringList{"a.json"});
}

TEST_F(WriteFile, WritesThroughASymbolicLink) {
    ASSERT_TRUE(replaceFileWhole(folder_.filePath("target.json"), "old"));
    ASSERT_TRUE(QFile::link(folder_.filePath("target.json"), folder_.filePath("link.json")));
    ASSERT_TRUE(replaceFileWhole(folder_.filePath("link.json"), "new"));
    EXPECT_EQ(contents("target.json"), "new");
    EXPECT_TRUE(QFileInfo(folder_.filePath("link.json")).isSymLink());
}

// Nothing is left half-written: the old file stays and no new file is left beside it.
TEST_F(WriteFile, AFailureKeepsTheOldFileAndSaysWhy) {
    const QString path = folder_.filePath("a.json");
    ASSERT_TRUE(replaceFileWhole(path, "old"));
    {
        TestSupport::FileSizeLimit full(8);
        const auto written = replaceFileWhole(path, QByteArray(100, 'x'));
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), "File too large");
    }
    EXPECT_EQ(contents("a.json"), "old");
    EXPECT_EQ(entries(), QStringList{"a.json"});

    const auto noFolder = replaceFileWhole(folder_.filePath("none/a.json"), "x");
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.error(), "No such file or directory");
}

// A save killed between its write and its rename leaves its new file beside the target; the next
// save removes such files that no writer holds, and leaves alone one that a writer still holds
// and every other name.
TEST_F(WriteFile, ASaveRemovesTheNewFilesThatKilledSavesLeftBehind) {
    const QStringList leftBehind = {"a.json.new-0badf00d", "a.json.new-7f", ".a.json.new-1"};
    const QStringList others = {"a.json.new-12345678", "a.json.new-backup", "a.json.new-123456789",
                                "b.json.new-0badf00d", "a.json.old"};
    for (const QString& name : leftBehind + others)
        ASSERT_TRUE(replaceFileWhole(folder_.filePath(name), "partial"));
    // A writer at work holds its file with a lock.
    const int writer =
        ::open(QFile::encodeName(folder_.filePath("a.json.new-12345678")).constData(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    ASSERT_TRUE(replaceFileWhole(folder_.filePath("a.json"), "whole"));
    ASSERT_TRUE(replaceFileWhole(folder_.filePath(".a.json"), "whole"));
    ::close(writer);
    QStringList expected = others + QStringList{"a.json", ".a.json"};
    expected.sort();
    QStringList found = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(contents("a.json"), "whole");
}

// A writer holds its new file until it has taken the target's place, so that another writer's
// clean-up never removes it in flight; once in place, nothing is held.
TEST_F(WriteFile, TheNewFileIsHeldUntilItIsInPlace) {
    const QString path = folder_.filePath("a.json");
    for (int i = 0; i < 20; ++i) {
        std::jthread other([&] { ASSERT_TRUE(replaceFileWhole(path, "other")); });
        ASSERT_TRUE(replaceFileWhole(path, "mine"));
    }
    EXPECT_EQ(entries(), QStringList{"a.json"});
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}
