#pragma once

#include "Platform/Intents/AppEnum.h"

// How a title is matched.
enum class StringFilterEnum { isExactly, contains, beginsWith, endsWith, regex };
const Platform::AppEnumDefinition<StringFilterEnum>& appEnumDefinition(
    Platform::TypeTag<StringFilterEnum>);
