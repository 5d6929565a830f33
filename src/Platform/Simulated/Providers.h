/*
 * Groups the five platform interfaces into one value held by shared pointers. makeProviders builds
 * the whole set over a single desktop, and each simulated implementation keeps its own shared
 * pointer to that desktop.
 */
#pragma once

#include <memory>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Screen/Screen.h"
#include "Platform/Workspace/Permissions.h"
#include "Platform/Workspace/Workspace.h"

namespace Platform::Simulated {

class Desktop;

// The platform interfaces, each answered by one desktop.
struct Providers {
    std::shared_ptr<AccessibilityProvider> accessibility;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<ScreenProvider> screens;
    std::shared_ptr<EventPoster> events;
    std::shared_ptr<AutomationPermissions> permissions;
};

Providers makeProviders(const std::shared_ptr<Desktop>& desktop);

}  // namespace Platform::Simulated
