#pragma once

#include "Platform/Intents/AppEnum.h"

// Whether a failed final look-up stops the shortcut or makes the action return no value.
enum class ErrorHandlingSelection { raiseError, returnNothing };
const Platform::AppEnumDefinition<ErrorHandlingSelection>& appEnumDefinition(
    Platform::TypeTag<ErrorHandlingSelection>);
