/*
 * Describes WindowMinimizeSelection to the intents platform, built once on first call; each title
 * leads the summary, as in "Minimize window(s) …".
 */
#include "Actions/Windows/WindowMinimizeSelection.h"

const Platform::AppEnumDefinition<WindowMinimizeSelection>& appEnumDefinition(
    Platform::TypeTag<WindowMinimizeSelection>) {
    using enum WindowMinimizeSelection;
    static const Platform::AppEnumDefinition<WindowMinimizeSelection> definition{
        "Window State",
        {
            {enable, "enable", "Minimize"},
            {disable, "disable", "Un-minimize"},
            {toggle, "toggle", "Toggle minimize state of"},
        }};
    return definition;
}
