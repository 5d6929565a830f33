#pragma once

#include <stop_token>
#include <vector>

#include "Actions/Windows/WindowMinimizeSelection.h"
#include "Core/Entities/WindowEntity.h"
#include "Platform/Intents/IntentDefinition.h"

// Minimize Windows (β): minimizes, restores or flips windows handed on by an earlier action and
// hands the same snapshots on.
struct WexoTvk_MinimizeWindows {
    using WindowMinimizeSelection = ::WindowMinimizeSelection;

    std::vector<WindowEntity> windows;
    WindowMinimizeSelection desiredState = WindowMinimizeSelection::enable;

    static const Platform::IntentDefinitionFor<WexoTvk_MinimizeWindows>& definition();
    std::vector<WindowEntity> perform(std::stop_token stop) const;
};
