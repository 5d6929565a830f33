#pragma once

#include <QString>
#include <optional>

#include "Platform/Log/Logger.h"

class QWidget;

// The application's windows besides the main window's own scene: the one onboarding window,
// made on first use and hidden (not destroyed) when closed, and a way to find the main window.
namespace Wexo::Windows {

inline constexpr double onboardingWindowWidth = 600.0;
inline constexpr double onboardingWindowHeight = 600.0;

// The onboarding window once made, else nullptr.
QWidget* onboardingWindow();

// Makes the onboarding window on first use (titled `title`, or "Set up " and the application's
// name), or brings it back: a closed window gets a fresh onboarding at step 1, a visible one
// keeps its step and title. Either way it comes to the front.
void showOnboardingWindow(const std::optional<QString>& title = std::nullopt);

// Puts a fresh onboarding view (a new flow at step 1) into the onboarding window, if any.
void refreshOnboardingContent();

// The first top-level window whose identifier (object name) is "main"; nullptr when none.
QWidget* mainAppWindow();

// The logger of these helpers (category "Windows").
Platform::Logger log();

}  // namespace Wexo::Windows
