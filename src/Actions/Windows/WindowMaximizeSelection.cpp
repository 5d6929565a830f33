/*
 * Describes WindowMaximizeSelection to the intents platform, built once on first call; each title
 * leads the summary, as in "Maximize window(s) …".
 */
#include "Actions/Windows/WindowMaximizeSelection.h"

const Platform::AppEnumDefinition<WindowMaximizeSelection>& appEnumDefinition(
    Platform::TypeTag<WindowMaximizeSelection>) {
    using enum WindowMaximizeSelection;
    static const Platform::AppEnumDefinition<WindowMaximizeSelection> definition{
        "Window State",
        {
            {enable, "enable", "Maximize"},
            {disable, "disable", "Un-maximize"},
            {toggle, "toggle", "Toggle maximize state of"},
        }};
    return definition;
}
