/*
 * Checks deadlineAfter, which adds a count of seconds to a starting duration. It drops fractions
 * below a nanosecond, leaves the start unchanged for negative or NaN counts, and clamps any result
 * past Duration::max() to it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Platform/Clock/Clock.h"

namespace {

using Platform::Clock;
using Platform::deadlineAfter;
using namespace std::chrono_literals;

TEST(DeadlineAfter, SaturatesWhereTheClockStopsCounting) {
    // Per the cases, the most the clock counts from zero is 9223372036 whole seconds, so
    // 9223372036.854776 already lies past it.
    constexpr auto last = Clock::Duration::max();
    const struct {
        const char* name;
        Clock::Duration from;
        double seconds;
        Clock::Duration deadline;
    } cases[] = {
        {"whole seconds", 5s, 1.5, 6500ms},
        {"the fraction of a nanosecond dropped", 0ns, 0.0000000015, 1ns},
        {"negative", 5s, -1, 5s},
        {"not a number", 5s, std::numeric_limits<double>::quiet_NaN(), 5s},
        {"the most the clock counts from 0", 0ns, 9223372036.0, 9223372036s},
        {"past it", 0ns, 9223372036.854776, last},
        {"far past it", 0ns, 1e300, last},
        {"infinite", 0ns, std::numeric_limits<double>::infinity(), last},
        {"a sum past it", last - 1s, 2, last},
        {"a sum up to it", last - 2s, 2, last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deadlineAfter(c.from, c.seconds), c.deadline);
    }
}

}  // namespace
