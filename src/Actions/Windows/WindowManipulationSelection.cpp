/*
 * Describes WindowManipulationSelection to the intents platform, built once on first call; the
 * titles open the Move/Resize summary, as in "Move window … to".
 */
#include "Actions/Windows/WindowManipulationSelection.h"

const Platform::AppEnumDefinition<WindowManipulationSelection>& appEnumDefinition(
    Platform::TypeTag<WindowManipulationSelection>) {
    using enum WindowManipulationSelection;
    static const Platform::AppEnumDefinition<WindowManipulationSelection> definition{
        "Window Manipulation",
        {
            {move, "move", "Move window"},
            {resize, "resize", "Resize window"},
            {moveAndResize, "moveAndResize", "Move and resize window"},
        }};
    return definition;
}
