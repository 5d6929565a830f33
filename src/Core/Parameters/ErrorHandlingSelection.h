#pragma once

#include <QString>

#include "Platform/Intents/AppEnum.h"

// Whether a failed final look-up stops the shortcut or makes the action return no value.
enum class ErrorHandlingSelection { raiseError, returnNothing };
const Platform::AppEnumDefinition<ErrorHandlingSelection>& appEnumDefinition(
    Platform::TypeTag<ErrorHandlingSelection>);

// The description of an action's error-handling parameter: "If <whatIsMissing> couldn't be
// found", what each choice does, and "On success, <onSuccess>".
QString errorHandlingDescription(const QString& whatIsMissing, const QString& onSuccess);
