/*
 * Answers Is This Window …? for one window. perform resolves the handed-on entity to its live
 * window and throws windowNotFound when that fails. It then counts the run and maps the chosen
 * condition to a single check. Main, focused and floating states come from the window wrapper;
 * minimized, full screen and modal come from boolean accessibility attributes read through a local
 * helper.
 */
#include "Actions/Windows/IsThisWindow.h"

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_TestWindowForX;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_TestWindowForX",
        "Is This Window …? (β)",
        {
            parameter(&Self::window, "window", "Windows Reference", "The window to be checked."),
            parameter(&Self::condition, "condition", "Test condition",
                      "A condition to test the window for."),
        },
        Platform::Summary<Self>({"Is window ", &Self::window, " ", &Self::condition, "?"})};
    return definition;
}

bool Self::perform(std::stop_token) const {
    const auto live = window.axeWindow();
    // The throw comes before countActionRun, so a window that no longer resolves is not counted as
    // a run.
    if (!live) throw AxeError(AxeError::windowNotFound);
    countActionRun();
    // The attribute conditions answer false on any read error, as a missing attribute means
    // the window does not have that state.
    const auto attribute = [&](const char* name) {
        return copyBoolAttribute(live->element(), name).value_or(false);
    };
    switch (condition) {
        case WindowConditionSelection::isMainWindow:
            return live->isMainWindow();
        case WindowConditionSelection::isFocusedWindow:
            return live->isFocused();
        case WindowConditionSelection::isMinimized:
            return attribute("AXMinimized");
        case WindowConditionSelection::isFullScreen:
            return attribute("AXFullScreen");
        case WindowConditionSelection::isModalWindow:
            return attribute("AXModal");
        case WindowConditionSelection::isStandardWindow:
            // Standard is the negation of floating, so for one window state the two conditions
            // answer opposite values.
            return !live->isFloating();
        case WindowConditionSelection::isFloatingWindow:
            return live->isFloating();
    }
    // Reached only for a condition value outside the listed enumerators, and it answers false as
    // unreadable states do.
    return false;
}
