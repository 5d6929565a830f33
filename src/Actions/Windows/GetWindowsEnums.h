#pragma once

#include "Platform/Intents/AppEnum.h"

// The choices of Get Windows and Filter List of Windows that stand alone (Get Windows' own
// list choice is WexoTvk_ListWindows::AppWindowsListSelection).

// All windows or only the first.
enum class WindowListSelection { all, first };
const Platform::AppEnumDefinition<WindowListSelection>& appEnumDefinition(
    Platform::TypeTag<WindowListSelection>);

// Keep every window, the windows that are not minimized, or the minimized ones.
enum class WindowVisibilitySelection { noFiltering, visible, minimized };
const Platform::AppEnumDefinition<WindowVisibilitySelection>& appEnumDefinition(
    Platform::TypeTag<WindowVisibilitySelection>);

// How a window's title must relate to the filter text.
enum class WindowTitleFilterEnum { noFiltering, isExactly, contains, beginsWith, endsWith, regex };
const Platform::AppEnumDefinition<WindowTitleFilterEnum>& appEnumDefinition(
    Platform::TypeTag<WindowTitleFilterEnum>);
