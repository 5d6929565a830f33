#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "Actions/Menus/MenuItemSelection.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/MenuItemEntity.h"
#include "Core/Parameters/ErrorHandlingSelection.h"
#include "Core/Parameters/PostActionDelay.h"
#include "Core/Parameters/StringFilterEnum.h"
#include "Platform/Intents/Intents.h"

class AxeMenuItem;

// "Select Menu Item Either/Or (β)": looks up two menu items named the same way and selects the
// one that exists and is enabled, preferring the first.
struct WexoTvk_SelectMenuItemEitherOr {
    InteractionTarget it;
    MenuItemBasicsSelection selectionOption = MenuItemBasicsSelection::title;
    std::optional<QString> title1;
    StringFilterEnum titleFilterSelection = StringFilterEnum::isExactly;
    std::optional<QString> path1;
    bool isFilterCaseInsensitive = false;
    std::optional<QString> path1MainMenuItem;
    std::optional<QString> path1Segment1;
    std::optional<QString> path1Segment2;
    std::optional<QString> path1Segment3;
    std::optional<QString> path1Segment4;
    std::optional<QString> title2;
    std::optional<QString> path2;
    std::optional<QString> path2MainMenuItem;
    std::optional<QString> path2Segment1;
    std::optional<QString> path2Segment2;
    std::optional<QString> path2Segment3;
    std::optional<QString> path2Segment4;
    ErrorHandlingSelection errorHandlingOption = ErrorHandlingSelection::raiseError;
    PostActionDelay postActionDelay = PostActionDelay::none;

    static const Platform::IntentDefinitionFor<WexoTvk_SelectMenuItemEitherOr>& definition();
    // The selected item; no value when neither is usable and returnNothing is chosen.
    std::optional<MenuItemEntity> perform(std::stop_token stop) const;
};

// The first item whose "AXEnabled" reads true; an unreadable one counts as disabled.
std::shared_ptr<AxeMenuItem> firstEnabledMenuItem(
    const std::vector<std::shared_ptr<AxeMenuItem>>& items);
