/*
 * Turns the desktop's automation setting into a yes or no, storing an "ask-" setting's outcome so
 * later requests repeat it; the target is ignored.
 */
#include "Platform/Simulated/SimulatedPermissions.h"

namespace Platform::Simulated {

bool SimulatedPermissions::requestAutomation(const QString&) {
    return desktop_->withState([](DesktopState& s) {
        if (s.automation == "ask-allow") s.automation = "granted";
        if (s.automation == "ask-deny") s.automation = "denied";
        return s.automation == "granted";
    });
}

}  // namespace Platform::Simulated
