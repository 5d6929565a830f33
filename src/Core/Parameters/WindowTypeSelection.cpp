/*
 * Registers the three window-type choices with the intents platform; noFiltering is labelled "no"
 * and the other two by window kind.
 */
#include "Core/Parameters/WindowTypeSelection.h"

const Platform::AppEnumDefinition<WindowTypeSelection>& appEnumDefinition(
    Platform::TypeTag<WindowTypeSelection>) {
    using enum WindowTypeSelection;
    static const Platform::AppEnumDefinition<WindowTypeSelection> definition{
        "Window Type",
        {
            {noFiltering, "noFiltering", "no"},
            {standard, "standard", "standard window"},
            {floating, "floating", "floating window"},
        }};
    return definition;
}
