/*
 * Describes WindowConditionSelection to the intents platform, built once on first call and
 * returned by reference. Each identifier is spelled as its enumerator, and each title completes
 * the question "Is window … ?" in Is This Window's summary.
 */
#include "Actions/Windows/WindowConditionSelection.h"

const Platform::AppEnumDefinition<WindowConditionSelection>& appEnumDefinition(
    Platform::TypeTag<WindowConditionSelection>) {
    using enum WindowConditionSelection;
    static const Platform::AppEnumDefinition<WindowConditionSelection> definition{
        "Window condition",
        {
            {isMainWindow, "isMainWindow", "the main window of its app"},
            {isFocusedWindow, "isFocusedWindow", "the focused window of its app"},
            {isMinimized, "isMinimized", "minimized"},
            {isFullScreen, "isFullScreen", "fullscreen"},
            {isModalWindow, "isModalWindow", "a modal window"},
            {isStandardWindow, "isStandardWindow", "a standard window"},
            {isFloatingWindow, "isFloatingWindow", "a floating window"},
        }};
    return definition;
}
