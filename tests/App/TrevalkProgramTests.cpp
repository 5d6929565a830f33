#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <csignal>

#include "App/DefaultsKeys.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Update/Updater.h"

namespace {

const QString program = QStringLiteral(TREVALK_BINARY_DIR "/bin/trevalk");

// The application started offscreen in folders of its own, with every log line on stderr.
class TrevalkProgramTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(program))
            GTEST_SKIP() << "trevalk is not built: " << qPrintable(program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"CONFIG", "STATE", "DATA", "CACHE"})
            environment.insert(QString("XDG_%1_HOME").arg(name), folder(name));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TREVALK_LOG", "debug");
        // The last update check was just now, so no check goes out to the network.
        Platform::Defaults(defaultsPath())
            .set(Platform::Updater::lastCheckTimeKey, QDateTime::currentSecsSinceEpoch());
        process.setProcessEnvironment(environment);
        process.setReadChannel(QProcess::StandardError);
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QString folder(const char* name) const { return home.filePath(name); }
    QString defaultsPath() const { return folder("CONFIG") + "/com.wexo.trevalk/defaults.json"; }
    // Reads standard error until it holds the text.
    bool waitForLog(const QString& text, QDeadlineTimer deadline = QDeadlineTimer(20000)) {
        while (!log.contains(text)) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning) return false;
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            log += QString::fromUtf8(process.readAllStandardError());
        }
        return true;
    }

    QTemporaryDir home;
    QProcess process;
    QString log;
};

TEST_P(TrevalkProgramTest, StartsShowsItsWindowAndQuitsCleanlyWhenAsked) {
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The main window's content has appeared (it starts the update checker) ...
    ASSERT_TRUE(waitForLog("Main: Starting the updater")) << qPrintable(log);
    // ... and launching has finished: the first launch is stored and reported.
    const QString version = Wexo::App::version();
    Platform::Defaults childDefaults(defaultsPath());
    QSignalSpy changed(&childDefaults, &Platform::Defaults::valueChanged);
    QDeadlineTimer deadline(20000);
    while (childDefaults.get(Wexo::Keys::lastLaunchedVersion) != version && !deadline.hasExpired())
        changed.wait(int(qMax<qint64>(1, deadline.remainingTime())));
    EXPECT_EQ(childDefaults.get(Wexo::Keys::lastLaunchedVersion), version);

    const qint64 pid = process.processId();
    ASSERT_EQ(::kill(pid_t(pid), GetParam()), 0);
    ASSERT_TRUE(process.waitForFinished(20000));
    log += QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(log);
    EXPECT_TRUE(log.contains("[debug] com.wexo.trevalk/MainDelegate: Shutting down"));

    // The identity line, once, at info level, before the window appeared.
    const QString identity = "[info] com.wexo.trevalk/Main: com.wexo.trevalk / " + version +
                             " / PID: " + QString::number(pid);
    EXPECT_EQ(log.count(identity), 1) << qPrintable(log);
    EXPECT_LT(log.indexOf(identity), log.indexOf("Starting the updater"));

    // It ran on the user's copy of the simulated desktop, and the launch report waits to be sent.
    EXPECT_TRUE(QFileInfo::exists(folder("STATE") + "/com.wexo.trevalk/desktop.json"));
    EXPECT_EQ(QDir(folder("STATE") + "/com.wexo.trevalk/crash-reports")
                  .entryList({"*.envelope"}, QDir::Files)
                  .size(),
              1);
    EXPECT_EQ(Platform::Defaults(defaultsPath()).get(Wexo::Keys::seenWhatsNewWithChecksum),
              "c3ded835");
}

INSTANTIATE_TEST_SUITE_P(Signals, TrevalkProgramTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
