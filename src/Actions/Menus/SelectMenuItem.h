#pragma once

#include <QString>
#include <optional>
#include <stop_token>

#include "Actions/Menus/MenuItemSelection.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/MenuItemEntity.h"
#include "Core/Parameters/PostActionDelay.h"
#include "Core/Parameters/StringFilterEnum.h"
#include "Platform/Intents/Intents.h"

// "Select Menu Item (β)": finds a menu item of an application by title, path, segmented path
// or reference and selects it.
struct WexoTvk_SelectMenuItem {
    InteractionTarget it;
    MenuItemFullSelection selectionOption = MenuItemFullSelection::title;
    std::optional<QString> title;
    StringFilterEnum titleFilterSelection = StringFilterEnum::isExactly;
    std::optional<QString> path;
    bool isFilterCaseInsensitive = false;
    std::optional<QString> mainMenuItem;
    std::optional<QString> pathSegment1;
    std::optional<QString> pathSegment2;
    std::optional<QString> pathSegment3;
    std::optional<QString> pathSegment4;
    std::optional<MenuItemEntity> menuItem;
    PostActionDelay postActionDelay = PostActionDelay::none;

    static const Platform::IntentDefinitionFor<WexoTvk_SelectMenuItem>& definition();
    // The selected item; no value only when no snapshot can be made of it.
    std::optional<MenuItemEntity> perform(std::stop_token stop) const;
};
