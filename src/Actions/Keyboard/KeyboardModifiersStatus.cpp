/*
 * Gives the intent platform the type title "Keyboard modifiers toggle" and two texts for each of
 * the two cases.
 */
#include "Actions/Keyboard/KeyboardModifiersStatus.h"

const Platform::AppEnumDefinition<KeyboardModifiersStatus>& appEnumDefinition(
    Platform::TypeTag<KeyboardModifiersStatus>) {
    // Built on the first call and shared after it.
    static const Platform::AppEnumDefinition<KeyboardModifiersStatus> definition{
        "Keyboard modifiers toggle",
        {
            {KeyboardModifiersStatus::enabled, "enabled", "with modifiers"},
            {KeyboardModifiersStatus::disabled, "disabled", "without modifiers"},
        }};
    return definition;
}
