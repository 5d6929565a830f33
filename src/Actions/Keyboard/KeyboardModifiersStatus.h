#pragma once

#include "Platform/Intents/AppEnum.h"

// Whether the keyboard actions hold the modifier keys that their switches name. Simulate
// Typing also asks before typing a long text with modifiers, and types it in lower case.
enum class KeyboardModifiersStatus { enabled, disabled };
const Platform::AppEnumDefinition<KeyboardModifiersStatus>& appEnumDefinition(
    Platform::TypeTag<KeyboardModifiersStatus>);
