/*
 * Maps each AxeError case to its user-facing message and back. rawValue indexes a table by the
 * case value, and fromRawValue scans the same table for an exact match of the text.
 */
#include "Core/Accessibility/AxeError.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<AxeError::Case, const char*>, 10> messages{{
    {AxeError::appCouldNotBeActivated, "The app couldn't be activated or launched"},
    {AxeError::appHasNoMenuBar, "The app doesn't have a menu bar"},
    {AxeError::windowNotFound, "The requested window couldn't be found"},
    {AxeError::windowsNotFound, "The app doesn't have any open windows"},
    {AxeError::menuItemNotFound, "The requested menu item couldn't be found"},
    {AxeError::menuItemInactive, "The requested menu item is not active or enabled"},
    {AxeError::buttonNotFound, "The requested button couldn't be found"},
    {AxeError::buttonInactive, "The requested button is not active or enabled"},
    {AxeError::elementNotFound, "The requested UI element couldn't be found"},
    {AxeError::cantFullscreenFloatingWindows, "Floating windows don't support fullscreen"},
}};

// rawValue() indexes the table by case.
static_assert([] {
    // Checked at compile time: reordering the enum or the table without the other fails the build.
    for (std::size_t i = 0; i < messages.size(); ++i)
        if (std::size_t(messages[i].first) != i) return false;
    return true;
}());

}  // namespace

QString AxeError::rawValue() const {
    return QString::fromUtf8(messages[case_].second);
}

std::optional<AxeError> AxeError::fromRawValue(const QString& rawValue) {
    for (const auto& [value, message] : messages)
        if (rawValue == QString::fromUtf8(message)) return AxeError(value);
    return std::nullopt;
}
