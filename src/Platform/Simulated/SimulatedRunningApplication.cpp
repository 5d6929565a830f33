/*
 * Reads each property of one application from the desktop by its index inside withState, so an
 * object reports changes made after it was created. A missing pid reads as 0. An application
 * counts as finished launching only while it is also running. Activation goes through the activate
 * effect, which refuses applications that are not running or are prohibited.
 */
#include "Platform/Simulated/SimulatedWorkspace.h"
#include "Platform/Simulated/WindowEffects.h"

namespace Platform::Simulated {

pid_t SimulatedRunningApplication::processIdentifier() const {
    return desktop_->withState([&](DesktopState& s) { return s.apps[app_].pid.value_or(0); });
}

std::optional<QString> SimulatedRunningApplication::bundleIdentifier() const {
    return desktop_->withState([&](DesktopState& s) { return s.apps[app_].bundleIdentifier; });
}

std::optional<QString> SimulatedRunningApplication::localizedName() const {
    return desktop_->withState([&](DesktopState& s) { return s.apps[app_].name; });
}

ActivationPolicy SimulatedRunningApplication::activationPolicy() const {
    return desktop_->withState([&](DesktopState& s) { return s.apps[app_].activationPolicy; });
}

bool SimulatedRunningApplication::isFinishedLaunching() const {
    return desktop_->withState(
        [&](DesktopState& s) { return s.apps[app_].running && s.apps[app_].finishedLaunching; });
}

bool SimulatedRunningApplication::activate() {
    return desktop_->withState([&](DesktopState& s) { return Simulated::activate(s, app_); });
}

}  // namespace Platform::Simulated
