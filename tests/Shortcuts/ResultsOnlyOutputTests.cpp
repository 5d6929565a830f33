#include <QDir>
#include <QJsonDocument>

#include "ProgramFixture.h"

namespace {

class ResultsOnlyOutput : public HostTest::ProgramFixture {};

}  // namespace

// An empty bundle folder under the applications root makes the installed-application scan
// print a diagnostic line; the JSON on standard output stays whole and can be read back.
TEST_F(ResultsOnlyOutput, TheScansDiagnosticLinesGoToStandardError) {
    const QString root = desktopJson()["applicationsRoot"].toString();
    ASSERT_TRUE(QDir(folder_.path()).mkpath(root + "/Applications/Broken.app"));

    QProcess& listed = start({"--json", "run", "WexoTvk_ListWindows", "it=com.example.Postbox"});
    ASSERT_TRUE(finish(listed));
    EXPECT_EQ(listed.exitCode(), 0);
    const QByteArray windows = listed.readAllStandardOutput();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(windows, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << windows.toStdString();
    EXPECT_EQ(document.array().size(), 2);
    EXPECT_EQ(listed.readAllStandardError(), "Failed to get info dictionary for Broken.app\n");

    QFile saved(folder_.filePath("o.json"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write(windows);
    saved.close();
    QProcess& filtered =
        start({"run", "WexoTvk_FilterWindowsList", "windows=@" + saved.fileName()});
    ASSERT_TRUE(finish(filtered));
    EXPECT_EQ(filtered.exitCode(), 0) << filtered.readAllStandardError().toStdString();
    EXPECT_EQ(filtered.readAllStandardOutput(),
              "Postbox: Inbox\nPostbox: Draft: Quarterly report\n");
}
