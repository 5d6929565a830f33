/*
 * Tests AsyncButton, BackgroundWork and setButtonStyle. A click runs the begin callback at once,
 * runs the work on a thread other than the application's, and delivers the end callback with the
 * result on the main thread. The button refuses clicks while the work is running. Cancelling or
 * destroying the button requests a stop through the work's stop_token and drops the end callback.
 * GatedWork keeps work in flight until the test releases it or a stop is requested, and it records
 * what the worker saw.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "Platform/Widgets/AsyncButton.h"
#include "Platform/Widgets/BackgroundWork.h"
#include "Platform/Widgets/ButtonStyle.h"

namespace {

using Platform::AsyncButton;
using Platform::BackgroundWork;
using Platform::ButtonStyle;

// Work that waits until the test lets it go (or is asked to stop) and reports what it saw.
struct GatedWork {
    // Guards open; gate waits on it.
    std::mutex mutex;
    // The _any variant is used because its wait can take a std::stop_token and return when a stop
    // is requested.
    std::condition_variable_any gate;
    bool open = false;
    // Atomic because the worker thread writes these and the test thread reads them.
    std::atomic<int> runs{0};
    std::atomic<bool> sawStop{false};
    std::atomic<bool> ranOnMainThread{false};

    // Sets open under the mutex, so a worker that is between checking the predicate and blocking
    // cannot miss the change.
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        gate.notify_all();
    }

    std::function<int(std::stop_token)> function() {
        return [this](std::stop_token stop) {
            ++runs;
            ranOnMainThread = QThread::currentThread() == qApp->thread();
            std::unique_lock lock(mutex);
            // The wait returns false only when a stop is requested while open is still false. In
            // that case the work returns -1, which no end callback should ever receive. Otherwise
            // it returns 42.
            if (!gate.wait(lock, stop, [this] { return open; })) {
                sawStop = true;
                return -1;
            }
            return 42;
        };
    }
};

TEST(AsyncButtonTest, RunsItsWorkOnAWorkerAndHandsTheResultBackWhileTakingNoClicks) {
    AsyncButton button("Make it ask");
    GatedWork work;
    QStringList calls;
    bool endOnMainThread = false;
    button.setAction<int>([&] { calls << "begin"; }, work.function(),
                          [&](int result) {
                              calls << QString("end %1").arg(result);
                              endOnMainThread = QThread::currentThread() == qApp->thread();
                          });
    QSignalSpy finished(&button, &AsyncButton::actionFinished);

    button.click();
    EXPECT_EQ(calls, QStringList{"begin"});
    EXPECT_TRUE(button.isRunning());
    EXPECT_FALSE(button.isEnabled());
    // Neither this direct click nor the queued one below starts a second run; runs == 1 later
    // confirms it.
    button.click();  // disabled: no second run
    QMetaObject::invokeMethod(&button, "click");
    QApplication::processEvents();

    work.release();
    // wait() spins the event loop for up to 5000 ms, which also lets the end callback be delivered
    // on the main thread.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(calls, (QStringList{"begin", "end 42"}));
    EXPECT_EQ(work.runs, 1);
    EXPECT_FALSE(work.ranOnMainThread);
    EXPECT_TRUE(endOnMainThread);
    EXPECT_FALSE(button.isRunning());
    EXPECT_TRUE(button.isEnabled());
}

TEST(AsyncButtonTest, RunsAgainAfterItHasFinished) {
    AsyncButton button;
    std::atomic<int> runs{0};
    int ends = 0;
    button.setAction<int>(
        {}, [&](std::stop_token) { return ++runs; }, [&](int) { ++ends; });
    QSignalSpy finished(&button, &AsyncButton::actionFinished);
    for (int round = 1; round <= 2; ++round) {
        button.click();
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_EQ(ends, round);
    }
}

TEST(AsyncButtonTest, DestroyingARunningButtonStopsItsWorkAndDropsTheEnd) {
    auto button = std::make_unique<AsyncButton>();
    GatedWork work;
    bool ended = false;
    button->setAction<int>({}, work.function(), [&](int) { ended = true; });
    button->click();
    ASSERT_TRUE(button->isRunning());
    button.reset();  // waits for the worker, which sees the stop request
    EXPECT_TRUE(work.sawStop);
    // Delivers anything already posted, so a false ended means the end callback was dropped, not
    // merely delayed.
    QApplication::processEvents();
    EXPECT_FALSE(ended);
}

TEST(AsyncButtonTest, ACancelledRunStopsItsWorkDropsTheEndAndTakesClicksAgain) {
    AsyncButton button;
    GatedWork work;
    int ended = 0;
    button.setAction<int>({}, work.function(), [&](int) { ++ended; });
    QSignalSpy finished(&button, &AsyncButton::actionFinished);
    button.click();
    button.cancel();
    EXPECT_TRUE(button.isRunning());  // until the work has returned
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(work.sawStop);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(button.isEnabled());

    // Work that had already returned when it was cancelled hands nothing back either.
    std::atomic<bool> returned{false};
    // This work returns at once; the loop below waits until it has, so cancel() comes after the
    // work is already done.
    button.setAction<int>(
        {}, [&](std::stop_token) { return int(returned = true); }, [&](int) { ++ended; });
    button.click();
    while (!returned) QThread::yieldCurrentThread();
    button.cancel();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(ended, 0);
}

TEST(BackgroundWorkTest, WorkThatThrowsStillFinishesAndHandsNothingBack) {
    BackgroundWork background;
    bool done = false;
    QSignalSpy finished(&background, &BackgroundWork::finished);
    background.start<int>([](std::stop_token) -> int { throw std::runtime_error("no"); },
                          [&](int) { done = true; });
    // finished still arrives although the work threw, and afterwards the running count is back to
    // 0.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(done);
    EXPECT_EQ(background.runningCount(), 0);
}

TEST(ButtonStyleTest, EachStyleGivesItsLook) {
    QPushButton button("Go");
    // QColor(255, 207, 64) is #ffcf40 in hex, the value the style sheet is checked for.
    Platform::setButtonStyle(&button, ButtonStyle::borderedProminent, QColor(255, 207, 64));
    EXPECT_TRUE(button.isDefault());
    EXPECT_TRUE(button.styleSheet().contains("#ffcf40"));
    EXPECT_TRUE(button.styleSheet().contains("color: #000000"));  // dark text on a light accent

    // A link is flat and underlined, like the links beside it.
    Platform::setButtonStyle(&button, ButtonStyle::link);
    EXPECT_TRUE(button.isFlat());
    EXPECT_FALSE(button.isDefault());
    EXPECT_TRUE(button.font().underline());

    // Switching to bordered must clear the flat, default and underline settings the earlier styles
    // left on the same button.
    Platform::setButtonStyle(&button, ButtonStyle::bordered);
    EXPECT_FALSE(button.isFlat());
    EXPECT_FALSE(button.isDefault());
    EXPECT_FALSE(button.font().underline());
}

}  // namespace
