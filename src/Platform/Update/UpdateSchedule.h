#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace Platform {

// Automatic update checks: once a day unless set otherwise, never more often than hourly.
inline constexpr std::chrono::seconds defaultUpdateCheckInterval{86400};
inline constexpr std::chrono::seconds shortestUpdateCheckInterval{3600};

inline std::chrono::seconds clampUpdateCheckInterval(std::chrono::seconds interval) {
    return std::max(interval, shortestUpdateCheckInterval);
}

// How long to wait before the next automatic check, given the time since the last one
// (nothing: never checked, so check now; a last check in the future means the clock was set
// back, so check now too).
inline std::chrono::milliseconds delayUntilNextCheck(
    std::optional<std::chrono::milliseconds> sinceLast, std::chrono::seconds interval) {
    if (!sinceLast || *sinceLast < std::chrono::milliseconds{0} || *sinceLast >= interval)
        return std::chrono::milliseconds{0};
    return std::chrono::duration_cast<std::chrono::milliseconds>(interval) - *sinceLast;
}

}  // namespace Platform
