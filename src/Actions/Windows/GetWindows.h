#pragma once

#include <QString>
#include <stop_token>
#include <vector>

#include "Actions/Windows/GetWindowsEnums.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/WindowEntity.h"
#include "Core/Parameters/WindowTypeSelection.h"
#include "Platform/Intents/IntentDefinition.h"

// Get Windows (β): opens and activates an application and returns snapshots of its windows:
// all, the first, the focused or the main window, the first two optionally filtered.
struct WexoTvk_ListWindows {
    enum class AppWindowsListSelection { all, first, focused, main };

    InteractionTarget it;
    AppWindowsListSelection listSelection = AppWindowsListSelection::all;
    WindowTypeSelection typeSelection = WindowTypeSelection::noFiltering;
    WindowTitleFilterEnum titleFilterSelection = WindowTitleFilterEnum::noFiltering;
    QString title;
    bool isTitleFilterCaseInsensitive = false;
    WindowVisibilitySelection visibilitySelection = WindowVisibilitySelection::noFiltering;

    static const Platform::IntentDefinitionFor<WexoTvk_ListWindows>& definition();
    std::vector<WindowEntity> perform(std::stop_token stop) const;
};

const Platform::AppEnumDefinition<WexoTvk_ListWindows::AppWindowsListSelection>& appEnumDefinition(
    Platform::TypeTag<WexoTvk_ListWindows::AppWindowsListSelection>);
