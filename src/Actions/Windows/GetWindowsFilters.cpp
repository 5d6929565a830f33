/*
 * Implements the window filters shared by Get Windows and Filter List of Windows. Each filter
 * copies the snapshots that pass a predicate into a new vector through keeping, which preserves
 * input order. Type and title filtering judge the snapshot's own fields. Visibility and focus read
 * the live window, found again through axeWindow. windowsMatchingType and windowsMatchingTitle
 * return the input as it is for noFiltering.
 */
#include "Actions/Windows/GetWindowsFilters.h"

#include <algorithm>
#include <optional>

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/UntilStopped.h"

namespace {

// Copies the entries that keep accepts, in their order, iterating through untilStopped with stop.
// A default-constructed token can never be stopped, so callers without one get every entry judged.
template <class Keep>
std::vector<WindowEntity> keeping(const std::vector<WindowEntity>& entries, Keep keep,
                                  std::stop_token stop = {}) {
    std::vector<WindowEntity> kept;
    std::ranges::copy_if(untilStopped(entries, std::move(stop)), std::back_inserter(kept), keep);
    return kept;
}

// "AXMinimized" of the live window; nothing when it can't be read.
std::optional<bool> minimizedState(const AxeWindow& window) {
    // Turns whatever copyBoolAttribute returns into a plain std::optional<bool>.
    const auto minimized = copyBoolAttribute(window.element(), "AXMinimized");
    return minimized ? std::optional(*minimized) : std::nullopt;
}

// An unreadable minimized state counts as not minimized, so such a window passes visible and fails
// minimized. The final return is reached only for a value outside the three enumerators.
bool liveWindowMatches(const AxeWindow& window, WindowVisibilitySelection selection) {
    const auto minimized = minimizedState(window);
    switch (selection) {
        case WindowVisibilitySelection::noFiltering:
            return true;
        case WindowVisibilitySelection::visible:
            return !minimized.value_or(false);
        case WindowVisibilitySelection::minimized:
            return minimized.value_or(false);
    }
    return false;
}

}  // namespace

std::vector<WindowEntity> windowsMatchingType(const std::vector<WindowEntity>& entries,
                                              WindowTypeSelection selection) {
    // noFiltering returns a copy of the input without iterating; otherwise a window is kept only
    // when its snapshot's windowType equals selection.
    if (selection == WindowTypeSelection::noFiltering) return entries;
    return keeping(entries,
                   [&](const WindowEntity& entry) { return entry.windowType == selection; });
}

// noFiltering passes every window without looking up its live window; with any other selection, a
// window whose live window can't be found fails.
bool windowMatchesVisibility(const WindowEntity& entry, WindowVisibilitySelection selection) {
    if (selection == WindowVisibilitySelection::noFiltering) return true;
    const auto window = entry.axeWindow();
    return window && liveWindowMatches(*window, selection);
}

std::vector<WindowEntity> windowsMatchingVisibility(const std::vector<WindowEntity>& entries,
                                                    WindowVisibilitySelection selection,
                                                    std::stop_token stop) {
    return keeping(
        entries,
        [&](const WindowEntity& entry) { return windowMatchesVisibility(entry, selection); },
        std::move(stop));
}

// Unlike windowMatchesVisibility, this asks for the live window first whatever the selection, so
// even with noFiltering it drops windows whose live window can't be found.
std::vector<WindowEntity> filterByVisibility(const std::vector<WindowEntity>& entries,
                                             WindowVisibilitySelection selection,
                                             std::stop_token stop) {
    return keeping(
        entries,
        [&](const WindowEntity& entry) {
            const auto window = entry.axeWindow();
            return window && liveWindowMatches(*window, selection);
        },
        std::move(stop));
}

// Keeps every window whose live window reports itself focused, so zero or several results are
// possible.
std::vector<WindowEntity> focusedWindows(const std::vector<WindowEntity>& entries,
                                         std::stop_token stop) {
    return keeping(
        entries,
        [](const WindowEntity& entry) {
            const auto window = entry.axeWindow();
            return window && window->isFocused();
        },
        std::move(stop));
}

std::vector<WindowEntity> windowsMatchingTitle(const std::vector<WindowEntity>& entries,
                                               WindowTitleFilterEnum selection,
                                               const QString& filterText, bool caseInsensitive,
                                               std::stop_token stop) {
    // The filter is built once from the text, the filter kind and the case choice, then reused for
    // every title; stop goes to matches as well as to keeping.
    if (selection == WindowTitleFilterEnum::noFiltering) return entries;
    const WindowTitleFilter filter(filterText, selection, caseInsensitive);
    return keeping(
        entries, [&](const WindowEntity& entry) { return filter.matches(entry.title, stop); },
        stop);
}
