#pragma once

#include "Platform/Intents/AppEnum.h"

// The state Is This Window …? tests a window for.
enum class WindowConditionSelection {
    isMainWindow,
    isFocusedWindow,
    isMinimized,
    isFullScreen,
    isModalWindow,
    isStandardWindow,
    isFloatingWindow,
};
const Platform::AppEnumDefinition<WindowConditionSelection>& appEnumDefinition(
    Platform::TypeTag<WindowConditionSelection>);
