#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
class TrevalkProgram : public ::testing::Test {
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
    QString desktopPath() const { return folder("STATE") + "/com.wexo.trevalk/desktop.json"; }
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

class TrevalkProgramTest : public TrevalkProgram, public ::testing::WithParamInterface<int> {};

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
    EXPECT_TRUE(QFileInfo::exists(desktopPath()));
    EXPECT_EQ(QDir(folder("STATE") + "/com.wexo.trevalk/crash-reports")
                  .entryList({"*.envelope"}, QDir::Files)
                  .size(),
              1);
    EXPECT_EQ(Platform::Defaults(defaultsPath()).get(Wexo::Keys::seenWhatsNewWithChecksum),
              "c3ded835");
}

// A desktop file is outside input: what its error quotes must not drive the user's terminal.
TEST_F(TrevalkProgram, ADamagedDesktopIsReportedWithItsControlCharactersEscaped) {
    const QString desktop = desktopPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(desktop).path()));
    QFile file(desktop);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"\u001b]0;title\u0007\u001b[31m": 1})");
    file.close();

    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(errors.contains(R"(unknown key "\u001b]0;title\u0007\u001b[31m")"))
        << qPrintable(errors);
    EXPECT_FALSE(errors.contains(QChar(0x1b)));
}

INSTANTIATE_TEST_SUITE_P(Signals, TrevalkProgramTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace

namespace {

const QString host = QStringLiteral(TREVALK_BINARY_DIR "/bin/trevalk-shortcuts");

// The application beside trevalk-shortcuts, both on the user's copy of the desktop.
class TrevalkBesideHost : public TrevalkProgram {
protected:
    void SetUp() override {
        TrevalkProgram::SetUp();
        if (IsSkipped()) return;
        if (!QFileInfo::exists(host)) GTEST_SKIP() << "trevalk-shortcuts is not built";
    }
    // Runs a host command to its end; false when it did not end in time.
    bool runHost(const QStringList& arguments) {
        QProcess run;
        QProcessEnvironment environment = process.processEnvironment();
        environment.remove("TREVALK_LOG");
        run.setProcessEnvironment(environment);
        run.start(host, arguments);
        const bool ended = run.waitForFinished(20000);
        if (!ended) run.kill(), run.waitForFinished(5000);
        hostOutput = QString::fromUtf8(run.readAllStandardOutput());
        hostErrors = QString::fromUtf8(run.readAllStandardError());
        return ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }
    // Whether the application has this file open.
    bool appHasOpen(const QString& path) const {
        const QString fds = QString("/proc/%1/fd").arg(process.processId());
        for (const QFileInfo& fd :
             QDir(fds).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == path) return true;
        return false;
    }

    QString hostOutput;
    QString hostErrors;
};

TEST_F(TrevalkBesideHost, RunsThatChangeTheDesktopGoOnWhileTheApplicationIsOpen) {
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(waitForLog("Main: Starting the updater")) << qPrintable(log);

    ASSERT_TRUE(runHost({"run", "WexoTvk_ListWindows", "it=com.example.Postbox"}))
        << qPrintable(hostErrors);
    EXPECT_EQ(hostOutput, "Postbox: Inbox\nPostbox: Draft: Quarterly report\n");
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray journal = QJsonDocument::fromJson(file.readAll())["journal"].toArray();
    EXPECT_TRUE(journal.contains(
        QJsonObject{{"event", "open"}, {"bundleIdentifier", "com.example.Postbox"}}));
    ASSERT_TRUE(runHost({"desktop", "show"})) << qPrintable(hostErrors);
    EXPECT_TRUE(hostOutput.contains("com.example.Postbox"));
    EXPECT_EQ(process.state(), QProcess::Running);
}

// The test holds the lock as a run in flight does: the application reads the last saved
// desktop and shows its window without waiting for the run to end.
TEST_F(TrevalkBesideHost, TheApplicationStartsWhileARunHoldsTheDesktop) {
    ASSERT_TRUE(runHost({"desktop", "reset"})) << qPrintable(hostErrors);
    const int run =
        ::open(QFile::encodeName(desktopPath() + ".lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(run, 0);
    ASSERT_EQ(::flock(run, LOCK_EX | LOCK_NB), 0);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(waitForLog("Main: Starting the updater")) << qPrintable(log);
    ::close(run);
}

// Under a file-size limit (ulimit -f 0) every write fails with its error: the application
// starts all the same, quits cleanly and leaves no half-written file behind.
TEST_F(TrevalkBesideHost, UnderAFileSizeLimitTheApplicationStartsAndLeavesNothingBehind) {
    ASSERT_TRUE(runHost({"desktop", "reset"})) << qPrintable(hostErrors);
    process.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
    });
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(waitForLog("Main: Starting the updater")) << qPrintable(log);
    // Launching has finished (its report could not be stored) before the application quits.
    ASSERT_TRUE(waitForLog("File too large")) << qPrintable(log);
    ASSERT_EQ(::kill(pid_t(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << qPrintable(log);
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        EXPECT_FALSE(file.contains(".new-")) << qPrintable(file);
        if (!file.endsWith(".lock")) {
            EXPECT_GT(QFileInfo(file).size(), 0) << qPrintable(file);
        }
    }
}

}  // namespace
