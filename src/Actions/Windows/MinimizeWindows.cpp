/*
 * Carries out Minimize Windows. perform resolves the handed-on entities, throws windowNotFound
 * when none resolve, counts the run and then sets each live window's minimized state by the chosen
 * mode. Toggle reads each window's current AXMinimized attribute and sets its opposite. The result
 * is the input entities, not the live windows.
 */
#include "Actions/Windows/MinimizeWindows.h"

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/UntilStopped.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_MinimizeWindows;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_MinimizeWindows",
        "Minimize Windows (β)",
        {
            parameter(&Self::windows, "windows", "Windows Reference(s)",
                      "The window(s) to be configured."),
            parameter(&Self::desiredState, "desiredState", "Desired window state",
                      "Should the window(s) get minimized or restored (un-minimized) again?")
                .defaultValue(WindowMinimizeSelection::enable),
        },
        Platform::Summary<Self>({&Self::desiredState, " window(s) ", &Self::windows})};
    return definition;
}

std::vector<WindowEntity> Self::perform(std::stop_token stop) const {
    const auto live = axeWindowsFromEntities(windows, stop);
    if (live.empty()) throw AxeError(AxeError::windowNotFound);
    countActionRun();
    for (const auto& window : untilStopped(live, stop)) {
        switch (desiredState) {
            case WindowMinimizeSelection::enable:
                window->setMinimized(true);
                break;
            case WindowMinimizeSelection::disable:
                window->setMinimized(false);
                break;
            case WindowMinimizeSelection::toggle: {
                // An unreadable state counts as not minimized, so the toggle minimizes.
                const bool minimized =
                    copyBoolAttribute(window->element(), "AXMinimized").value_or(false);
                window->setMinimized(!minimized);
                break;
            }
        }
    }
    // Returns the input list unchanged, including entries that did not resolve to a live window,
    // so the next action receives the same snapshots it would have without this one.
    return windows;
}
