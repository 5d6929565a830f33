/*
 * Keeps the process's clock in an atomic shared pointer that starts as a steady-clock one and is
 * replaced by setClock; passing nullptr restores the system clock. deadlineAfter adds seconds to a
 * time, stopping at the largest value instead of overflowing.
 */
#include "Platform/Clock/Clock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace Platform {

namespace {

class SystemClock final : public Clock {
public:
    Duration now() const override {
        return std::chrono::duration_cast<Duration>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    bool sleepFor(Duration duration, std::stop_token stop) override {
        // Nothing to wait for: a script's "delay 0" after every keystroke stays cheap.
        if (duration <= Duration::zero()) return !stop.stop_requested();
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The predicate never holds, so the wait ends only by timeout or by the stop. The result
        // is true only when the full duration passed with no stop.
        return !wake.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
    }
};

std::shared_ptr<Clock> systemClock() {
    static const auto instance = std::make_shared<SystemClock>();
    return instance;
}

std::atomic<std::shared_ptr<Clock>>& current() {
    static std::atomic<std::shared_ptr<Clock>> instance{systemClock()};
    return instance;
}

}  // namespace

Clock::Duration deadlineAfter(Clock::Duration from, double seconds) {
    constexpr auto last = Clock::Duration::max();
    const double nanoseconds = seconds * 1e9;
    // Zero, negative and NaN seconds leave the time unchanged, since NaN fails the comparison too.
    if (!(nanoseconds > 0)) return from;
    // double(last.count()) is 2^63, one past the largest count.
    if (nanoseconds >= double(last.count())) return last;
    const Clock::Duration wait{Clock::Duration::rep(nanoseconds)};
    // For example, a time near max plus 5 seconds gives max rather than wrapping around to a
    // negative count.
    return from > last - wait ? last : from + wait;
}

std::shared_ptr<Clock> clock() {
    return current().load();
}

void setClock(std::shared_ptr<Clock> clock) {
    current().store(clock ? std::move(clock) : systemClock());
}

}  // namespace Platform
