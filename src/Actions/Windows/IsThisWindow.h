#pragma once

#include <stop_token>

#include "Actions/Windows/WindowConditionSelection.h"
#include "Core/Entities/WindowEntity.h"
#include "Platform/Intents/IntentDefinition.h"

// Is This Window …? (β): whether a window handed on by an earlier action is, right now, in the
// chosen state. Unreadable states answer false.
struct WexoTvk_TestWindowForX {
    WindowEntity window;
    WindowConditionSelection condition = WindowConditionSelection::isMainWindow;

    static const Platform::IntentDefinitionFor<WexoTvk_TestWindowForX>& definition();
    bool perform(std::stop_token stop) const;
};
