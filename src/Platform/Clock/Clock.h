#pragma once

#include <chrono>
#include <memory>
#include <stop_token>

namespace Platform {

// The platform clock behind every wait: task sleeps, launch polls, script delays.
// Tests install a ManualClock so no test waits in real time.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock() = default;

    // Time since an arbitrary, fixed origin; never goes backwards.
    virtual Duration now() const = 0;

    // Sleeps for the duration, ending early when the stop token is requested.
    // Returns false when the sleep was cut short by the stop request.
    virtual bool sleepFor(Duration duration, std::stop_token stop) = 0;
};

// The time `seconds` after `from`, the fraction of a nanosecond dropped. A time past what the
// clock can count saturates to Duration::max(), which no run reaches; a negative or NaN number
// of seconds counts as 0.
Clock::Duration deadlineAfter(Clock::Duration from, double seconds);

// The clock in use (the system clock unless a test installed another).
std::shared_ptr<Clock> clock();

// Installs a clock for the whole process; pass nullptr to go back to the system clock.
void setClock(std::shared_ptr<Clock> clock);

}  // namespace Platform
