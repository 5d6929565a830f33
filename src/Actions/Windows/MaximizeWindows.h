#pragma once

#include <stop_token>
#include <vector>

#include "Actions/Windows/WindowMaximizeSelection.h"
#include "Core/Entities/WindowEntity.h"
#include "Platform/Intents/IntentDefinition.h"

// Maximize Windows (β): maximizes, restores or flips windows handed on by an earlier action by
// pressing their zoom buttons. Answers true.
struct WexoTvk_MaximizeWindows {
    using WindowMaximizeSelection = ::WindowMaximizeSelection;

    std::vector<WindowEntity> windows;
    WindowMaximizeSelection desiredState = WindowMaximizeSelection::enable;

    static const Platform::IntentDefinitionFor<WexoTvk_MaximizeWindows>& definition();
    bool perform(std::stop_token stop) const;
};
