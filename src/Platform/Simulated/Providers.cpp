/*
 * Builds the simulated platform providers (accessibility, workspace, screens, events and
 * permissions). Each provider is given the same shared Desktop, so they all work on one desktop.
 */
#include "Platform/Simulated/Providers.h"

#include "Platform/Simulated/SimulatedAccessibility.h"
#include "Platform/Simulated/SimulatedEvents.h"
#include "Platform/Simulated/SimulatedPermissions.h"
#include "Platform/Simulated/SimulatedScreens.h"
#include "Platform/Simulated/SimulatedWorkspace.h"

namespace Platform::Simulated {

Providers makeProviders(const std::shared_ptr<Desktop>& desktop) {
    return Providers{std::make_shared<SimulatedAccessibility>(desktop),
                     std::make_shared<SimulatedWorkspace>(desktop),
                     std::make_shared<SimulatedScreens>(desktop),
                     std::make_shared<SimulatedEvents>(desktop),
                     std::make_shared<SimulatedPermissions>(desktop)};
}

}  // namespace Platform::Simulated
