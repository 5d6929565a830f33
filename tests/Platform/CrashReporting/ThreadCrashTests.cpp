// Crashes on the threads the program starts, and two threads crashing at once. Each crash runs
// in a child process: the test program run again for the one death test.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include "Platform/CrashReporting/CrashHandler.h"
#include "Platform/CrashReporting/CrashReporter.h"
#include "Platform/Intents/IntentRunner.h"
#include "Platform/Scripting/UserScriptTask.h"
#include "Platform/Widgets/BackgroundWork.h"
#include "support/CrashChildren.h"
#include "support/UserFolders.h"

namespace {

using namespace std::chrono_literals;

// A null store on purpose: the undefined-behaviour checks must let it reach the crash handler.
[[gnu::noinline, gnu::no_sanitize("null")]] void segfault() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

int overflowStack(int depth);
// Called through a pointer the compiler cannot see through, so the recursion stays.
int (*volatile deeper)(int) = overflowStack;

[[gnu::noinline]] int overflowStack(int depth) {
    volatile char frame[512];
    frame[0] = char(depth);
    return deeper(depth + 1) + frame[0];
}

enum class Crash { segfault, stackOverflow };

void crash(Crash kind) {
    if (kind == Crash::segfault)
        segfault();
    else
        overflowStack(0);
}

[[noreturn]] void waitForTheEnd() {
    for (;;) ::pause();
}

class CrashingIntent : public Platform::PreparedIntent {
public:
    explicit CrashingIntent(Crash kind) : kind_(kind) {}
    Platform::IntentValue perform(std::stop_token) override {
        crash(kind_);
        return {};
    }

private:
    Crash kind_;
};

// The threads the program starts, each made to crash the way the program starts it.
struct Thread {
    const char* name;
    void (*crashOn)(Crash kind, const QString& outbox);
};
const Thread threads[] = {
    {"main thread", [](Crash kind, const QString&) { crash(kind); }},
    {"action worker",
     [](Crash kind, const QString&) {
         CrashingIntent intent(kind);
         Platform::runIntent(intent, "Crash", {});
     }},
    {"background work",
     [](Crash kind, const QString&) {
         Platform::BackgroundWork work;
         work.start([kind](std::stop_token) -> std::function<void()> {
             crash(kind);
             return {};
         });
         waitForTheEnd();
     }},
    {"report sender",
     [](Crash kind, const QString& outbox) {
         // The outbox holds no report, so the round ends at once, on the sender's thread.
         Platform::ReportSender sender(*Platform::ReportEndpoint::parse("http://key@127.0.0.1/1"),
                                       Platform::ReportOutbox(outbox), "test/1", false);
         QObject::connect(
             &sender, &Platform::ReportSender::roundFinished, &sender, [kind] { crash(kind); },
             Qt::DirectConnection);
         sender.sendPending();
         waitForTheEnd();
     }},
    {"script task",
     [](Crash kind, const QString&) {
         // The completion runs on the script's thread, once the handler has returned.
         const QString script = *Platform::applicationScriptsFolder(true) + "/crash.applescript";
         QFile file(script);
         file.open(QIODevice::WriteOnly | QIODevice::Truncate);
         file.write("on run()\nend run");
         file.close();
         auto task = Platform::UserScriptTask::create(script);
         auto event = Platform::AppleEventDescriptor::appleEvent(
             Platform::EventCode::appleScriptClass, Platform::EventCode::subroutineCall);
         event.setParam(Platform::Keyword::subroutineName,
                        Platform::AppleEventDescriptor::text("run"));
         (*task)->execute(event, [kind](auto, auto) { crash(kind); });
         waitForTheEnd();
     }},
};

void PrintTo(const Thread& thread, std::ostream* out) {
    *out << thread.name;
}
void PrintTo(Crash kind, std::ostream* out) {
    *out << (kind == Crash::segfault ? "segfault" : "stack overflow");
}

QString rowName(const Thread& thread, Crash kind) {
    QString name = QString::fromLatin1(thread.name).replace(' ', '_');
    return name + (kind == Crash::segfault ? "_segfault" : "_stack_overflow");
}

class ThreadCrashTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // A fresh outbox for each crash.
    QString outboxFor(const QString& name) const {
        const QString path = TestSupport::isolatedHome() + "/thread-crash-" + name;
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }
    static void startReporting(const QString& outbox) {
        Platform::CrashReporter::start([&](Platform::CrashReporterOptions& options) {
            options.outboxPath = outbox;
            options.releaseName = "1.2 (45)";
        });
    }
    // The one crash the child left.
    static std::optional<Platform::CrashRecord> crashIn(const QString& outbox) {
        const QStringList files = Platform::ReportOutbox(outbox).pendingCrashFiles();
        EXPECT_EQ(files.size(), 1) << outbox.toStdString();
        if (files.size() != 1) return std::nullopt;
        return Platform::readCrashFile(files[0]);
    }

    TestSupport::CrashChildren crashChildren;
};

// One child process per row: a child runs the test's body again up to its own crash.
class WorkerCrashTest : public ThreadCrashTest,
                        public ::testing::WithParamInterface<std::tuple<Thread, Crash>> {};

TEST_P(WorkerCrashTest, ASegfaultOrStackOverflowOnAnyThreadTheProgramStartsLeavesACrashFile) {
    const auto [thread, kind] = GetParam();
    const QString outbox = outboxFor(rowName(thread, kind));
    EXPECT_EXIT(
        {
            startReporting(outbox);
            thread.crashOn(kind, outbox);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const auto record = crashIn(outbox);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->cause, "SIGSEGV");
    EXPECT_EQ(record->release.releaseName, "1.2 (45)");
    EXPECT_FALSE(record->stack.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Threads, WorkerCrashTest,
    ::testing::Combine(::testing::ValuesIn(threads),
                       ::testing::Values(Crash::segfault, Crash::stackOverflow)),
    [](const auto& info) {
        return rowName(std::get<0>(info.param), std::get<1>(info.param)).toStdString();
    });

// Two threads crashing at once: the second crashes while the first writes its file.
std::atomic<pid_t> secondThread{0};
std::atomic<bool> secondMayCrash{false};

// Whether the thread sleeps (as a crashed thread does while it waits), read with
// async-signal-safe calls only.
bool isSleeping(pid_t thread) {
    char path[64] = "/proc/self/task/";
    char digits[16];
    int at = sizeof(digits);
    digits[--at] = '\0';
    for (pid_t rest = thread; rest > 0; rest /= 10) digits[--at] = char('0' + rest % 10);
    std::strcat(path, digits + at);
    std::strcat(path, "/status");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char status[512] = {};
    const ssize_t length = ::read(fd, status, sizeof(status) - 1);
    ::close(fd);
    const char* state = length > 0 ? std::strstr(status, "State:\t") : nullptr;
    return state && state[7] == 'S';
}

void crashTheSecondThreadAndAwaitIt() {
    secondMayCrash = true;
    const timespec pause{0, 1'000'000};
    for (int i = 0; i < 10'000 && !isSleeping(secondThread); ++i) ::nanosleep(&pause, nullptr);
}

void stallForever() {
    const timespec pause{30, 0};  // the test fails on its time bound long before this ends
    ::nanosleep(&pause, nullptr);
}

// Crashes the second thread while the first thread's crash is being written.
[[noreturn]] void crashTwoThreads(const QString& outbox, std::chrono::milliseconds waitLimit,
                                  void (*whileWriting)()) {
    Platform::installCrashHandlers(outbox, {"1.2 (45)", "45", "Beta"}, waitLimit);
    Platform::setCrashWritingHook(whileWriting);
    std::jthread second([] {
        secondThread = ::gettid();
        while (!secondMayCrash) {
        }
        segfault();
    });
    while (secondThread == 0) {
    }
    segfault();
    waitForTheEnd();
}

TEST_F(ThreadCrashTest, ASecondThreadCrashingWhileTheFirstWritesWaitsSoTheFileIsWhole) {
    const QString outbox = outboxFor("two-threads");
    EXPECT_EXIT(
        crashTwoThreads(outbox, Platform::crashWriteWaitLimit, crashTheSecondThreadAndAwaitIt),
        ::testing::KilledBySignal(SIGSEGV), "");
    const auto record = crashIn(outbox);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->cause, "SIGSEGV");
    EXPECT_FALSE(record->stack.isEmpty());
}

TEST_F(ThreadCrashTest, ASecondCrashWaitsNoLongerThanItsLimitForAFirstThatNeverFinishes) {
    const QString outbox = outboxFor("stalled-writer");
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EXIT(crashTwoThreads(outbox, 100ms,
                                [] {
                                    secondMayCrash = true;
                                    stallForever();
                                }),
                ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_LT(elapsed.elapsed(), 15'000);
    // The process ended while the first thread was still writing: the file is cut short.
    const auto record = crashIn(outbox);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->cause, "SIGSEGV");
    EXPECT_TRUE(record->stack.isEmpty());
}

}  // namespace
