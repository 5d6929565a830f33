#pragma once

#include <mutex>
#include <vector>

#include "Platform/Clock/Clock.h"

namespace Platform {

// A clock that only moves when told to. A sleep advances the clock by its whole duration at
// once (unless its stop token is already requested) and is recorded, so code that waits runs
// instantly and deterministically, and tests can see exactly which waits happened.
class ManualClock final : public Clock {
public:
    Duration now() const override;
    bool sleepFor(Duration duration, std::stop_token stop) override;

    void advance(Duration duration);

    // Every requested sleep, in order, whether or not it was cut short.
    std::vector<Duration> sleeps() const;

private:
    mutable std::mutex mutex_;
    Duration now_{0};
    std::vector<Duration> sleeps_;
};

}  // namespace Platform
