#pragma once

#include "Core/Parameters/DoubleAppEnum.h"
#include "Platform/Intents/AppEnum.h"

// The pause between two keystrokes of Simulate Typing; the raw value is the number of
// seconds, which doubleValue() gives (none: 0).
enum class TypingDelay { none, s0_01, s0_02, s0_05, s0_10, s0_15, s0_20, s0_30, s0_40 };
const Platform::AppEnumDefinition<TypingDelay>& appEnumDefinition(Platform::TypeTag<TypingDelay>);

template <>
inline constexpr bool conformsToDoubleAppEnum<TypingDelay> = true;
