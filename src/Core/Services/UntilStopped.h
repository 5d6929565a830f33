#pragma once

#include <ranges>
#include <stop_token>
#include <utility>

// The elements of a range up to the first one reached once the stop is requested: a loop that
// asks another application something for each element ends between two of them.
template <std::ranges::viewable_range Range>
auto untilStopped(Range&& range, std::stop_token stop) {
    return std::views::take_while(
        std::forward<Range>(range),
        [stop = std::move(stop)](const auto&) { return !stop.stop_requested(); });
}
