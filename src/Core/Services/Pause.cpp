#include "Core/Services/Pause.h"

#include <cstdint>
#include <limits>

#include "Platform/Clock/Clock.h"

void pause(double seconds, std::stop_token stop) {
    if (!(seconds > 0)) return;
    const double nanoseconds = seconds * 1'000'000'000.0;
    // Durations beyond the clock's range wait as long as it can count.
    constexpr auto longest = std::numeric_limits<std::chrono::nanoseconds::rep>::max();
    const auto count =
        nanoseconds >= double(longest)
            ? longest
            : static_cast<std::chrono::nanoseconds::rep>(static_cast<std::uint64_t>(nanoseconds));
    Platform::clock()->sleepFor(std::chrono::nanoseconds(count), stop);
}
