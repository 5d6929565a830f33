/*
 * Drives pause against a ManualClock installed through Platform::setClock, which records each
 * requested sleep instead of waiting. The fixture clears the clock after each test, and the last
 * test uses the real clock to see a stop request end a long wait.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Core/Services/Pause.h"
#include "Platform/Clock/ManualClock.h"

namespace {

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setClock(clock); }
    void TearDown() override { Platform::setClock(nullptr); }
    std::shared_ptr<Platform::ManualClock> clock = std::make_shared<Platform::ManualClock>();
};

struct PauseCase {
    double seconds;
    std::vector<std::chrono::nanoseconds> sleeps;
};

TEST_F(PauseTest, SleepsTheTruncatedNanosecondCount) {
    using std::chrono::nanoseconds;
    // Zero, negative and NaN ask for no sleep, and 1.5 ns truncates to one nanosecond.
    const std::vector<PauseCase> cases = {
        {0, {}},
        {-1, {}},
        {std::nan(""), {}},
        {0.2, {nanoseconds(200'000'000)}},
        {0.0000000015, {nanoseconds(1)}},
    };
    for (const auto& c : cases) {
        // A fresh clock for each case keeps its recorded sleeps apart from the other cases'.
        auto fresh = std::make_shared<Platform::ManualClock>();
        Platform::setClock(fresh);
        pause(c.seconds);
        EXPECT_EQ(fresh->sleeps(), c.sleeps) << "pause(" << c.seconds << ")";
    }
}

TEST_F(PauseTest, CancelledPauseReturnsEarlyWithoutError) {
    std::stop_source source;
    source.request_stop();
    EXPECT_NO_THROW(pause(3.0, source.get_token()));
    EXPECT_EQ(clock->now(), std::chrono::nanoseconds(0));
}

TEST(SystemClockPause, StopRequestCutsARealSleepShort) {
    std::stop_source source;
    // The stop is requested at once from another thread; a pause that ignored it would wait about
    // thirty seconds.
    std::jthread stopper([&] { source.request_stop(); });
    const auto start = std::chrono::steady_clock::now();
    pause(30.0, source.get_token());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
