#pragma once

#include <stop_token>

#include "Core/Entities/WindowEntity.h"
#include "Platform/Intents/IntentDefinition.h"

// Focus Window (β): raises a window among its application's windows, without activating the
// application, and hands the same snapshot on.
struct WexoTvk_FocusWindow {
    WindowEntity window;

    static const Platform::IntentDefinitionFor<WexoTvk_FocusWindow>& definition();
    WindowEntity perform(std::stop_token stop) const;
};
