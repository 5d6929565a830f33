#pragma once

#include "Platform/Intents/AppEnum.h"

// Whether Move/Resize Window moves, resizes, or moves and then resizes.
enum class WindowManipulationSelection { move, resize, moveAndResize };
const Platform::AppEnumDefinition<WindowManipulationSelection>& appEnumDefinition(
    Platform::TypeTag<WindowManipulationSelection>);
