#include "Core/Parameters/ErrorHandlingSelection.h"

const Platform::AppEnumDefinition<ErrorHandlingSelection>& appEnumDefinition(
    Platform::TypeTag<ErrorHandlingSelection>) {
    using enum ErrorHandlingSelection;
    static const Platform::AppEnumDefinition<ErrorHandlingSelection> definition{
        "Error handling option",
        {
            {raiseError, "raiseError", "stop and raise error"},
            {returnNothing, "returnNothing", "return no value"},
        }};
    return definition;
}
