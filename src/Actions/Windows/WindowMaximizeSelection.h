#pragma once

#include "Platform/Intents/AppEnum.h"

// Whether Maximize Windows maximizes, restores or flips each window.
enum class WindowMaximizeSelection { enable, disable, toggle };
const Platform::AppEnumDefinition<WindowMaximizeSelection>& appEnumDefinition(
    Platform::TypeTag<WindowMaximizeSelection>);
