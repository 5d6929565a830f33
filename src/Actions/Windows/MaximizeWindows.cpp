/*
 * Carries out Maximize Windows. perform resolves the handed-on entities to live windows, throws
 * windowNotFound when none resolve, and counts the run. It then presses each window's zoom button
 * only where the window's maximized state differs from the wanted one. The press goes through a
 * file-local helper that reads the button element and asks for its press action, ignoring the
 * result. After the loop each entity is described in the debug log, and the action answers true.
 */
#include "Actions/Windows/MaximizeWindows.h"

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/MakeLogger.h"
#include "Core/Services/UntilStopped.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_MaximizeWindows;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_MaximizeWindows",
        "Maximize Windows (β)",
        {
            parameter(&Self::windows, "windows", "Windows Reference(s)",
                      "The window(s) to be configured."),
            parameter(&Self::desiredState, "desiredState", "Desired window state",
                      "Should the window(s) get maximized or restored (un-maximized) again?")
                .defaultValue(WindowMaximizeSelection::enable),
        },
        Platform::Summary<Self>({&Self::desiredState, " window(s) ", &Self::windows})};
    return definition;
}

namespace {

// Zooms (or un-zooms) as a click on the zoom button does; a window without a readable zoom
// button is left alone.
void pressZoomButton(const AxeWindow& window) {
    const auto button = copyAttributeValue<Platform::AXElement>(window.element(), "AXZoomButton");
    if (!button) return;
    (void)Platform::axPerformAction(*button, "AXPress");
}

}  // namespace

bool Self::perform(std::stop_token stop) const {
    const auto live = axeWindowsFromEntities(windows, stop);
    // An empty result covers both an empty input and inputs none of which resolve, and the error
    // comes before the run is counted.
    if (live.empty()) throw AxeError(AxeError::windowNotFound);
    countActionRun();
    for (const auto& window : untilStopped(live, stop)) {
        // Decides per window whether to press: enable skips windows already maximized, disable
        // skips those that are not, and toggle presses every window, since one press flips the
        // zoom state.
        const bool press = [&] {
            switch (desiredState) {
                case WindowMaximizeSelection::enable:
                    return !window->isMaximized();
                case WindowMaximizeSelection::disable:
                    return window->isMaximized();
                case WindowMaximizeSelection::toggle:
                    return true;
            }
            // Only reached for a value outside the three enumerators; such a window is left
            // unpressed.
            return false;
        }();
        if (press) pressZoomButton(*window);
    }
    // Describing an entity resolves its window again; only worth it when someone listens.
    if (Platform::Logger::isDebugEnabled()) {
        const auto logger = makeLogger<Self>();
        for (const WindowEntity& entity : windows) logger.debug("%s", entity.descriptionText());
    }
    return true;
}
