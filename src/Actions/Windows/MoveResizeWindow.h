#pragma once

#include <QtGlobal>
#include <stop_token>

#include "Actions/Windows/SizeUnit.h"
#include "Actions/Windows/WindowManipulationSelection.h"
#include "Core/Entities/WindowEntity.h"
#include "Platform/Intents/IntentDefinition.h"

// Move/Resize Window (β): places a window handed on by an earlier action, in points or in
// percent of the main screen's usable area, and hands the same snapshot on. The window
// wrapper's geometry operations clamp the values to the screen.
struct WexoTvk_MoveResizeWindow {
    using WindowManipulationSelection = ::WindowManipulationSelection;

    WindowEntity window;
    WindowManipulationSelection desiredManipulation = WindowManipulationSelection::move;
    SizeUnit unit = SizeUnit::percent;
    qint64 posX = 0;
    qint64 posY = 0;
    qint64 width = 0;
    qint64 height = 0;

    static const Platform::IntentDefinitionFor<WexoTvk_MoveResizeWindow>& definition();
    WindowEntity perform(std::stop_token stop) const;
};
