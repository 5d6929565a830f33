#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
