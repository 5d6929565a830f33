#include <grp.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "ProgramFixture.h"

namespace {

// The desktop lies in a folder the program may not write to, without a lock file beside it.
// The suite may run as root, who writes anywhere: the program then runs as nobody.
class ReadOnlyFolder : public HostTest::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(QFile::remove(desktopPath() + ".lock"));
        ASSERT_TRUE(QFile::setPermissions(folder_.path(), readOnly));
    }
    void TearDown() override {
        QFile::setPermissions(folder_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ProgramFixture::TearDown();
    }

    QProcess& startUnprivileged(const QStringList& arguments) {
        return start(arguments, [] {
            if (::geteuid() != 0) return;
            constexpr uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(125);
        });
    }

    static constexpr QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadGroup | QFile::ExeGroup |
                                                   QFile::ReadOther | QFile::ExeOther;
};

}  // namespace

// No writer can make the lock file there either, and saves replace the file whole, so a reader
// reads without the lock.
TEST_F(ReadOnlyFolder, ShowReadsTheFileWithoutALock) {
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    QProcess& process = startUnprivileged({"desktop", "show"});
    ASSERT_TRUE(finish(process));
    ASSERT_NE(process.exitCode(), 125) << "cannot run as nobody";
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), contents.toStdString());
    EXPECT_FALSE(QFileInfo::exists(desktopPath() + ".lock"));
}

TEST_F(ReadOnlyFolder, ARunThatWouldChangeTheDesktopSaysWhyItCannotLockIt) {
    QProcess& process = startUnprivileged({"run", "WexoTvk_ListWindows", "it=com.example.Postbox"});
    ASSERT_TRUE(finish(process));
    ASSERT_NE(process.exitCode(), 125) << "cannot run as nobody";
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              QStringLiteral("trevalk-shortcuts: %1: cannot be locked: cannot create %1.lock: "
                             "Permission denied\n")
                  .arg(desktopPath())
                  .toStdString());
}
