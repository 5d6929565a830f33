/*
 * Describes the error-handling choice to the intents platform and builds the help text for an
 * action's error-handling parameter from what is missing and what success returns.
 */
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

QString errorHandlingDescription(const QString& whatIsMissing, const QString& onSuccess) {
    // The two-argument arg() substitutes %1 and %2 in a single pass, so a "%2" inside
    // whatIsMissing is left as written instead of being replaced by onSuccess.
    return QStringLiteral(
               "If %1 couldn't be found, the action can either cancel the workflow and raise an "
               "error, or it could silently and gracefully just return nothing. This might be "
               "preferable if you don't want the workflow to stop while being able to check for "
               "its return value in an `If` block down the line.\n\nOn success, %2")
        .arg(whatIsMissing, onSuccess);
}
