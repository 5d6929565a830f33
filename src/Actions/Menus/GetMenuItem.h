#pragma once

#include <QString>
#include <optional>
#include <stop_token>

#include "Actions/Menus/MenuItemSelection.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/MenuItemEntity.h"
#include "Core/Parameters/ErrorHandlingSelection.h"
#include "Core/Parameters/StringFilterEnum.h"
#include "Platform/Intents/Intents.h"

// "Get Menu Item (β)": finds a menu item by title, path or segmented path and returns it
// without touching it.
struct WexoTvk_GetMenuItemReference {
    InteractionTarget it;
    MenuItemBasicsSelection selectionOption = MenuItemBasicsSelection::title;
    std::optional<QString> title;
    StringFilterEnum titleFilterSelection = StringFilterEnum::isExactly;
    std::optional<QString> path;
    bool isFilterCaseInsensitive = false;
    std::optional<QString> mainMenuItem;
    std::optional<QString> pathSegment1;
    std::optional<QString> pathSegment2;
    std::optional<QString> pathSegment3;
    std::optional<QString> pathSegment4;
    ErrorHandlingSelection errorHandlingOption = ErrorHandlingSelection::raiseError;

    static const Platform::IntentDefinitionFor<WexoTvk_GetMenuItemReference>& definition();
    // The item found; no value when it can't be found and returnNothing is chosen.
    std::optional<MenuItemEntity> perform(std::stop_token stop) const;
};
