#pragma once

#include "Core/Parameters/DoubleAppEnum.h"
#include "Platform/Intents/AppEnum.h"

// The pause after an action has acted; the raw value is the number of seconds, which
// doubleValue() gives (none: 0, no pause).
enum class PostActionDelay { none, s0_2, s0_5, s1_0, s1_5, s2_0, s3_0, s4_0 };
const Platform::AppEnumDefinition<PostActionDelay>& appEnumDefinition(
    Platform::TypeTag<PostActionDelay>);

template <>
inline constexpr bool conformsToDoubleAppEnum<PostActionDelay> = true;
