/*
 * Checks that a stop ends a running action and that the desktop is saved afterwards. In-process, a
 * test hands a stop_source's token to runWith on a worker thread. It uses the future from
 * WexoToy_ActivateAndWait::started() to send the stop only once the action is blocked. Out of
 * process, the built program runs a shortcut with its standard input on a pseudo-terminal. It is
 * left waiting at a confirmation prompt and is sent SIGINT, SIGTERM or SIGHUP. The tests check the
 * exit status, the output and the saved desktop.
 */
#include <pty.h>
#include <signal.h>
#include <unistd.h>
#include <cstring>

#include <QDeadlineTimer>
#include <thread>

#include "HostFixture.h"
#include "ProgramFixture.h"

namespace {
class Interrupting : public HostTest::HostFixture {
protected:
    // This catalog adds WexoToy_ActivateAndWait, which toyCatalog lacks; it is a member, so the
    // pointer stays valid for the whole test.
    void SetUp() override { catalog_ = &catalog; }

    const Platform::IntentCatalog catalog{{&HostTest::WexoToy_Activate::definition(),
                                           &HostTest::WexoToy_ActivateAndWait::definition()}};
};
}  // namespace

// The program's SIGINT and SIGTERM arrive as a stop request on the host's token.
TEST_F(Interrupting, AStopEndsTheRunningActionThenTheDesktopIsSavedAndNoFurtherStepRuns) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    const QString shortcut = writeFile("wait.shortcut.json", R"j({"steps": [
        {"action": "WexoToy_ActivateAndWait", "parameters": {"bundleIdentifier": "com.example.Postbox"}},
        {"action": "WexoToy_Activate", "parameters": {"bundleIdentifier": "com.example.TextPad"}}
    ]})j");
    struct Case {
        QStringList command;
        int status;
        QString out;
        QString err;
    };
    // A single action that returns after the stop succeeds with status 0. In a shortcut the same
    // stop gives status 1 and the second step never runs. With giveUp the action's own failure
    // message is replaced by the stop message.
    const Case cases[] = {
        {{"run", "WexoToy_ActivateAndWait", "bundleIdentifier=com.example.Postbox"},
         0,
         "Postbox until stopped\n",
         ""},
        {{"run-shortcut", shortcut}, 1, "[0] Activate and Wait (β)\nPostbox until stopped\n", ""},
        // What the action reports after the stop is its consequence; the run says so instead.
        {{"run", "WexoToy_ActivateAndWait", "bundleIdentifier=com.example.Postbox", "giveUp=true"},
         1,
         "",
         "The run was stopped before the action finished.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        ASSERT_EQ(run({"desktop", "reset"}).status, 0);
        std::stop_source stop;
        // Taken before the thread starts, so perform fulfils this fresh promise rather than one
        // left over from the previous case.
        auto started = HostTest::WexoToy_ActivateAndWait::started();
        HostTest::Outcome outcome;
        // The lambda captures by reference; outcome is written on the worker thread and read only
        // after the join.
        std::jthread running([&] { outcome = runWith(stop.get_token(), c.command); });
        // Waiting here makes the stop land while the action is blocked, not before it has started.
        started.wait();
        stop.request_stop();
        running.join();
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        // In every case the first activation was saved and the second step did not run.
        EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.Postbox");
    }
}

namespace {

class InterruptedProgram : public HostTest::ProgramFixture,
                           public ::testing::WithParamInterface<int> {};

}  // namespace

// The first step launches Sketchbook; the second asks for confirmation on the terminal, where the
// run waits until the signal comes.
TEST_P(InterruptedProgram, TheSignalCancelsTheActionThenTheDesktopIsSavedAndTheStatusNamesIt) {
    // Zero launch time means the first step opens Sketchbook without waiting.
    launchSketchbookAtOnce();
    QFile shortcut(folder_.filePath("type.shortcut.json"));
    ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
    shortcut.write(R"j({"steps": [
        {"action": "WexoTvk_ListWindows", "parameters": {"it": "com.example.Sketchbook"}},
        {"action": "WexoTvk_SimulateTyping",
         "parameters": {"characters": "abcdefg", "modifiersStatus": "enabled", "modCmd": true}}
    ]})j");
    shortcut.close();

    int terminal = -1;
    int input = -1;
    // terminal is the pseudo-terminal's controlling side and input its terminal side; the child
    // reads input as a real terminal, so it can ask on it.
    ASSERT_EQ(openpty(&terminal, &input, nullptr, nullptr, nullptr), 0);
    // dup2 runs in the child before the program starts, making the terminal side its standard
    // input; the parent then closes its own copy.
    QProcess& process =
        start({"run-shortcut", shortcut.fileName()}, [input] { ::dup2(input, STDIN_FILENO); });
    ::close(input);
    process.setReadChannel(QProcess::StandardError);
    QString errors;
    QDeadlineTimer deadline(30000);
    // Reads standard error until the prompt appears, 30 seconds pass, or the program ends early.
    while (!errors.contains("Go on? [y/N] ") && !deadline.hasExpired() &&
           process.state() == QProcess::Running) {
        // Keeps the timeout at least 1 ms, since remainingTime() is 0 once the deadline has
        // passed.
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        errors += QString::fromUtf8(process.readAllStandardError());
    }
    ASSERT_TRUE(errors.contains("\"Simulate Typing (β)\" asks for confirmation. Go on? [y/N] "))
        << errors.toStdString();
    // The signal is sent while the program waits at the prompt.
    ASSERT_EQ(::kill(pid_t(process.processId()), GetParam()), 0);
    ASSERT_TRUE(finish(process));
    ::close(terminal);
    // The status is 128 plus the signal number, for example 130 for SIGINT on Linux.
    EXPECT_EQ(process.exitCode(), 128 + GetParam());
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              "[0] Get Windows (β)\nSketchbook: Untitled Sketch\n[1] Simulate Typing (β)\n");
    // The declined question is the signal's doing: the run says it was stopped.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              "The run was stopped before the action finished.\n");
    // The launch from the first step was saved despite the signal.
    EXPECT_TRUE(isRunning(sketchbook));
    EXPECT_EQ(desktopJson()["journal"].toArray().first()["event"].toString(), "open");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedProgram, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                             // sigabbrev_np gives the name without its prefix, such as "INT", so
                             // instances are named SIGINT, SIGTERM and SIGHUP.
                             return "SIG" + std::string(sigabbrev_np(info.param));
                         });
