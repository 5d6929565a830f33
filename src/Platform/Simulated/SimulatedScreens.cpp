/*
 * Returns copies of the desktop's screen list and of its main screen, each read inside withState.
 */
#include "Platform/Simulated/SimulatedScreens.h"

namespace Platform::Simulated {

std::vector<Screen> SimulatedScreens::screens() {
    return desktop_->withState([](DesktopState& s) { return s.screens; });
}

std::optional<Screen> SimulatedScreens::mainScreen() {
    return desktop_->withState([](DesktopState& s) { return s.main(); });
}

}  // namespace Platform::Simulated
