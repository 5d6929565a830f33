// The window actions end to end: a shortcut file run by the built trevalk-shortcuts program
// against a desktop file, then the desktop as `desktop show` prints it.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "Platform/Defaults/Defaults.h"

namespace {

// Both paths come from build-time macros that are joined to the literals by string concatenation.
const QString program = TREVALK_BINARY_DIR "/bin/trevalk-shortcuts";
const QString fixtures = TREVALK_FIXTURES_DIR "/shortcuts/";

struct Outcome {
    // Stays -1 when the process doesn't exit normally, so a crash can't pass for a zero exit
    // status.
    int status = -1;
    QByteArray out;
    QString err;
};

class WindowActionsShortcut : public ::testing::Test {
protected:
    void SetUp() override {
        // The test is skipped rather than failed when the program hasn't been built.
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "trevalk-shortcuts is not built at " << program.toStdString();
        // Each test works on its own copy of the desktop fixture, so the runs never change the
        // shared fixture file.
        ASSERT_TRUE(QFile::copy(fixtures + "window-actions.desktop.json", desktopPath()));
        // Owner read and write are set so the program can write its changes back to the copy.
        QFile::setPermissions(desktopPath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    Outcome run(const QStringList& arguments) const {
        QProcess process;
        // `--desktop` and the copy's path come before the caller's arguments on every run; a run
        // that doesn't finish within 60 seconds fails the current test.
        process.start(program, QStringList{"--desktop", desktopPath()} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
    }
    QString desktopPath() const { return folder_.filePath("desktop.json"); }

    QJsonObject desktopShown() const {
        // The desktop is read back through the program's own "desktop show" command, and its
        // standard output is parsed as one JSON object.
        const Outcome shown = run({"desktop", "show"});
        EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
        return QJsonDocument::fromJson(shown.out).object();
    }
    // Searches every application's windows and returns an empty object when no window has the
    // number, so fields read from it come back null.
    static QJsonObject windowIn(const QJsonObject& desktop, int number) {
        for (const auto& app : desktop["applications"].toArray())
            for (const auto& window : app.toObject()["windows"].toArray())
                if (window.toObject()["number"].toInt() == number) return window.toObject();
        return {};
    }
    static QJsonObject reports(const QJsonObject& desktop) {
        // The first application in the shown desktop is the one whose windows are checked below.
        return desktop["applications"].toArray().at(0).toObject();
    }
    // The usage count as the shared defaults file holds it.
    static qint64 storedCount() {
        QFile file(Platform::Defaults::standardFilePath());
        // A missing defaults file counts as zero, so the before and after difference still works
        // on a fresh machine.
        if (!file.open(QIODevice::ReadOnly)) return 0;
        return QJsonDocument::fromJson(file.readAll()).object()["562f48bf"].toInteger();
    }
    static std::string compact(const QJsonValue& value) {
        // The value is wrapped in an array so that scalars and arrays both serialize, which is why
        // a frame reads as "[[0,25,1440,875]]".
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
    }

    // Removed with its contents when the fixture is destroyed, together with the desktop copy.
    QTemporaryDir folder_;
};

TEST_F(WindowActionsShortcut, MinimizesRestoresMaximizesMovesAndResizes) {
    const qint64 countBefore = storedCount();
    const Outcome outcome =
        run({"--json", "run-shortcut", fixtures + "window-actions.shortcut.json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    const QJsonArray results = QJsonDocument::fromJson(outcome.out).array();
    // The shortcut has eleven steps and each leaves one result.
    ASSERT_EQ(results.size(), 11);

    // The two reports were filtered from the four windows.
    const QJsonArray filtered = results[1].toArray();
    ASSERT_EQ(filtered.size(), 2);
    EXPECT_EQ(filtered[0].toObject()["display"], "Reports: Report Q1");
    EXPECT_EQ(filtered[1].toObject()["display"], "Reports: Report Q2");
    // Minimize hands its input on; the test sees the minimized window; the restore is seen too.
    EXPECT_EQ(results[2], filtered);
    EXPECT_EQ(results[3], true);
    EXPECT_EQ(results[4], filtered);
    EXPECT_EQ(results[5], false);
    EXPECT_EQ(results[6], true);
    // Move/Resize and Focus hand the snapshot on unchanged, with its old geometry.
    for (int step : {7, 8, 9, 10}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(results[step], filtered[1]);
    }
    // The snapshot still holds posX 200 even though window 302 ends up at x 360.
    EXPECT_EQ(filtered[1].toObject()["properties"].toObject()["posX"], 200);

    const QJsonObject desktop = desktopShown();
    // Worked numbers for 302 on a 1440 by 875 usable area starting 25 points down: 25 % of 1440 is
    // 360, 20 % of 875 is 175 and adding 25 gives 200, 50 % of 1440 is 720, and 150 % of the
    // height is capped at 875.
    const struct {
        int number;
        const char* frame;
        bool minimized;
    } windows[] = {
        {301, "[[0,25,1440,875]]", false},  // zoomed to the usable area
        // Clamped to the screen in pixels, then moved to 25 % / 20 % of the usable area below
        // the menu bar, then 50 % wide and 150 % (so 100 %) high.
        {302, "[[360,200,720,875]]", false},
        {303, "[[1200,100,200,300]]", false},  // floating: filtered out
        {304, "[[400,300,500,400]]", false},   // no "Report" title: filtered out
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.number);
        const QJsonObject window = windowIn(desktop, w.number);
        EXPECT_EQ(compact(window["frame"]), w.frame);
        EXPECT_EQ(window["minimized"].toBool(), w.minimized);
    }
    // The zoomed window keeps its frame from before the zoom, ready for a later restore.
    EXPECT_EQ(compact(windowIn(desktop, 301)["unzoomedFrame"]), "[[100,80,800,600]]");
    // Focus raised 302 to the front of Reports' windows.
    EXPECT_EQ(reports(desktop)["focusedWindow"], 302);
    EXPECT_EQ(reports(desktop)["windows"].toArray().at(0).toObject()["number"], 302);

    QStringList journal;
    // Only set, press and raise events are kept, each as "event element [value]", with the value
    // wrapped the same way as in `compact`.
    for (const auto& entry : desktop["journal"].toArray()) {
        const QJsonObject event = entry.toObject();
        if (event["event"] == "set" || event["event"] == "press" || event["event"] == "raise")
            journal << QStringLiteral("%1 %2 %3")
                           .arg(event["event"].toString(), event["element"].toString(),
                                QString::fromUtf8(QJsonDocument(QJsonArray{event["value"]})
                                                      .toJson(QJsonDocument::Compact)));
    }
    // The order shows the minimize writes first, then the restore writes, then the zoom press,
    // then the position and size writes for 302 and finally the raise. The first pair of position
    // and size writes is the clamp to the screen, and the second pair is the final placement.
    EXPECT_EQ(journal, QStringList({
                           "set window:301 [true]",
                           "set window:302 [true]",
                           "set window:301 [false]",
                           "set window:302 [false]",
                           "press window:301/zoomButton [null]",
                           "set window:302 [[0,874]]",
                           "set window:302 [[1440,300]]",
                           "set window:302 [[360,200]]",
                           "set window:302 [[720,875]]",
                           "raise window:302 [null]",
                       }));
    // Each of the eleven steps adds one to the stored usage count.
    EXPECT_EQ(storedCount() - countBefore, 11);
}

TEST_F(WindowActionsShortcut, AWindowClosedSinceItsSnapshotIsNotFound) {
    const Outcome listed = run({"--json", "run", "WexoTvk_ListWindows", "it=com.example.reports"});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QJsonArray windows = QJsonDocument::fromJson(listed.out).array();
    ASSERT_EQ(windows.size(), 4);
    // Window 304, titled Preferences, is the fourth listed window; it is serialized compactly so
    // it can be passed as a parameter value on the command line.
    const QString preferences =
        QString::fromUtf8(QJsonDocument(windows[3].toObject()).toJson(QJsonDocument::Compact));

    // Close Preferences by taking it out of the desktop file.
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Qt JSON values are copies, so each nested array and object is edited and then assigned back
    // up the chain before the file is rewritten.
    QJsonObject desktop = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray apps = desktop["applications"].toArray();
    QJsonObject app = apps[0].toObject();
    QJsonArray kept;
    for (const auto& window : app["windows"].toArray())
        if (window.toObject()["number"] != 304) kept.append(window);
    app["windows"] = kept;
    apps[0] = app;
    desktop["applications"] = apps;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(desktop).toJson());
    file.close();

    const qint64 countBefore = storedCount();
    for (const QStringList& arguments :
         {QStringList{"run", "WexoTvk_FocusWindow", "window=" + preferences},
          QStringList{"run", "WexoTvk_MaximizeWindows", "windows=" + preferences},
          QStringList{"run", "WexoTvk_MoveResizeWindow", "window=" + preferences, "posX=1",
                      "posY=1", "width=1", "height=1"}}) {
        SCOPED_TRACE(arguments[1].toStdString());
        const Outcome outcome = run(arguments);
        // Each of the three actions exits with status 1 and prints only the not-found message.
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "The requested window couldn't be found\n");
    }
    // None of the failed lookups adds to the stored usage count.
    EXPECT_EQ(storedCount(), countBefore);
}

}  // namespace
