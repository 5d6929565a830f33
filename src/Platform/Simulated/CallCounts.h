#pragma once

#include <cstdint>

namespace Platform::Simulated {

// Accessibility calls the simulated desktop has answered, per kind of operation. A real
// platform pays a round trip to the target application for each.
struct CallCounts {
    std::uint64_t applicationElement = 0;
    std::uint64_t copy = 0;
    std::uint64_t set = 0;
    std::uint64_t perform = 0;
    std::uint64_t windowNumber = 0;
    std::uint64_t trusted = 0;

    std::uint64_t total() const {
        return applicationElement + copy + set + perform + windowNumber + trusted;
    }
    bool operator==(const CallCounts&) const = default;
};

}  // namespace Platform::Simulated
