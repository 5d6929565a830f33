#include <sys/resource.h>

#include <QFile>

#include "ProgramFixture.h"

namespace {

class FullDisk : public HostTest::ProgramFixture {};

// Files may not grow past a size smaller than the desktop (ulimit -f), as on a full disk: the
// run says that the desktop cannot be saved instead of dying by SIGXFSZ, and the old file stays.
TEST_F(FullDisk, ARunThatCannotSaveSaysSoAndKeepsTheOldFile) {
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const rlim_t limit = rlim_t(before.size() / 2);
    QProcess& run = start({"run", "WexoTvk_ListWindows", "it=com.example.Postbox"}, [limit] {
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    ASSERT_TRUE(finish(run)) << "ended by signal " << run.exitCode();
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()),
              "trevalk-shortcuts: " + desktopPath() + ": cannot be saved: File too large\n");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// On a disk too full for the defaults file too, the run's count is lost, and it says so.
TEST_F(FullDisk, ARunWhoseCountCannotBeStoredSaysSo) {
    constexpr rlim_t limit = 16;  // smaller than the defaults file and the desktop
    QProcess& run = start({"run", "WexoTvk_ListWindows", "it=com.example.Postbox"}, [limit] {
        const rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    ASSERT_TRUE(finish(run)) << "ended by signal " << run.exitCode();
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()).toStdString(),
              ("trevalk-shortcuts: " + desktopPath() +
               ": cannot be saved: File too large\n"
               "trevalk-shortcuts: " +
               folder_.filePath("CONFIG/com.wexo.trevalk/defaults.json") +
               ": cannot store the count of 1 action run: File too large\n")
                  .toStdString());
    EXPECT_FALSE(QFile::exists(folder_.filePath("CONFIG/com.wexo.trevalk/defaults.json")));
}

}  // namespace
