#pragma once

#include <QString>
#include <stop_token>
#include <vector>

#include "Actions/Windows/GetWindowsEnums.h"
#include "Core/Entities/WindowEntity.h"
#include "Core/Parameters/WindowTypeSelection.h"
#include "Platform/Intents/IntentDefinition.h"

// Filter List of Windows (β): the filters and the all/first choice of Get Windows, applied to
// window snapshots an earlier action returned. Never throws.
struct WexoTvk_FilterWindowsList {
    std::vector<WindowEntity> windows;
    WindowListSelection listSelection = WindowListSelection::all;
    WindowTypeSelection typeSelection = WindowTypeSelection::noFiltering;
    WindowTitleFilterEnum titleFilterSelection = WindowTitleFilterEnum::noFiltering;
    QString title;
    bool isTitleFilterCaseInsensitive = false;
    WindowVisibilitySelection visibilitySelection = WindowVisibilitySelection::noFiltering;

    static const Platform::IntentDefinitionFor<WexoTvk_FilterWindowsList>& definition();
    std::vector<WindowEntity> perform(std::stop_token stop) const;
};
