#pragma once

#include "Platform/Intents/AppEnum.h"

// Whether Minimize Windows minimizes, restores or flips each window.
enum class WindowMinimizeSelection { enable, disable, toggle };
const Platform::AppEnumDefinition<WindowMinimizeSelection>& appEnumDefinition(
    Platform::TypeTag<WindowMinimizeSelection>);
