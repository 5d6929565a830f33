#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ProgramFixture.h"

namespace {

class CrashReports : public HostTest::ProgramFixture {};

// A folder nothing can be created in, not even by the superuser.
const QString unwritableFolder = "/proc/self/fdinfo";

}  // namespace

// Simulate Typing's script can't be written: besides the action's message, the failure to make
// the scripts' "Temp" folder is kept as a report in the outbox, with the system's error.
TEST_F(CrashReports, AScriptRunnerFailureLeavesAReportInTheOutbox) {
    if (!QFileInfo(unwritableFolder).isDir()) GTEST_SKIP() << "no /proc on this machine";
    ASSERT_TRUE(QDir().mkpath(folder_.filePath("DATA/com.wexo.trevalk")));
    ASSERT_TRUE(QFile::link(unwritableFolder,
                            folder_.filePath("DATA/com.wexo.trevalk/Application Scripts")));

    QProcess& typing = start({"run", "WexoTvk_SimulateTyping", "characters=hi"});
    ASSERT_TRUE(finish(typing));
    EXPECT_TRUE(typing.readAllStandardError().contains("wasn't able to write a temporary folder"));

    const QDir outbox(folder_.filePath("STATE/com.wexo.trevalk/crash-reports"));
    const QStringList reports = outbox.entryList({"*.envelope"}, QDir::Files);
    ASSERT_EQ(reports.size(), 1) << outbox.path().toStdString();
    QFile report(outbox.filePath(reports.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray contents = report.readAll();
    EXPECT_TRUE(contents.contains("NSPOSIXErrorDomain")) << contents.toStdString();
    EXPECT_TRUE(contents.contains("couldn't be created in")) << contents.toStdString();
    // The system's own error number, not a made-up permissions code; the report's addresses and
    // identifiers may hold the digits anywhere, so look at the message's "(code)" only.
    EXPECT_FALSE(contents.contains("(513)")) << contents.toStdString();
}
