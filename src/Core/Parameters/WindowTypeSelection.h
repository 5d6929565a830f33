#pragma once

#include "Platform/Intents/AppEnum.h"

// Which kind of window to keep; a window snapshot holds standard or floating.
enum class WindowTypeSelection { noFiltering, standard, floating };
const Platform::AppEnumDefinition<WindowTypeSelection>& appEnumDefinition(
    Platform::TypeTag<WindowTypeSelection>);
