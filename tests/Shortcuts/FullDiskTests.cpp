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

}  // namespace
