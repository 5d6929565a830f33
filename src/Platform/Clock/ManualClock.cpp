/*
 * Fake time that moves only through advance and sleepFor, with one mutex guarding it.
 */
#include "Platform/Clock/ManualClock.h"

namespace Platform {

Clock::Duration ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool ManualClock::sleepFor(Duration duration, std::stop_token stop) {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(duration);
    // The sleep is recorded before the stop check, so a sleep that is cut short still shows in
    // sleeps() but leaves the time unmoved.
    if (stop.stop_requested()) return false;
    now_ += duration;
    return true;
}

void ManualClock::advance(Duration duration) {
    std::lock_guard lock(mutex_);
    now_ += duration;
}

std::vector<Clock::Duration> ManualClock::sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
}

}  // namespace Platform
