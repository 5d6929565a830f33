/*
 * Registers the two title-matching choices, each with the identifier it is stored under and the
 * label shown to the user.
 */
#include "Actions/Menus/TitleMatchingSelection.h"

const Platform::AppEnumDefinition<TitleMatchingSelection>& appEnumDefinition(
    Platform::TypeTag<TitleMatchingSelection>) {
    static const Platform::AppEnumDefinition<TitleMatchingSelection> definition{
        "Titling options",
        {
            {TitleMatchingSelection::title, "title", "title"},
            {TitleMatchingSelection::partialTitle, "partialTitle", "partial title"},
        }};
    return definition;
}
