/*
 * Defines Focus Window and runs it by finding the snapshot's live window and asking it, through
 * the accessibility action AXRaise, to come to the front.
 */
#include "Actions/Windows/FocusWindow.h"

#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_FocusWindow;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_FocusWindow",
        "Focus Window (β)",
        {
            parameter(&Self::window, "window", "Windows Reference", "The window to be focused."),
        },
        Platform::Summary<Self>({"Focus window ", &Self::window})};
    return definition;
}

WindowEntity Self::perform(std::stop_token) const {
    // A window that no longer exists throws windowNotFound here, so the run is counted only once
    // the live window is found.
    const auto live = window.axeWindow();
    if (!live) throw AxeError(AxeError::windowNotFound);
    countActionRun();
    // A refused raise is not reported: the snapshot is handed on all the same.
    (void)Platform::axPerformAction(live->element(), "AXRaise");
    return window;
}
