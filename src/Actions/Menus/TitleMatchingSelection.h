#pragma once

#include "Platform/Intents/AppEnum.h"

// Whether Click Button matches a button's whole title or a part of it.
enum class TitleMatchingSelection { title, partialTitle };
const Platform::AppEnumDefinition<TitleMatchingSelection>& appEnumDefinition(
    Platform::TypeTag<TitleMatchingSelection>);
