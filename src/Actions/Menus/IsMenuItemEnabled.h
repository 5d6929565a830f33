#pragma once

#include <stop_token>

#include "Core/Entities/MenuItemEntity.h"
#include "Platform/Intents/Intents.h"

// "Is Menu Item Enabled? (β)": whether a menu item returned earlier is enabled now. Never
// launches anything and never fails: an item that can't be found is not enabled.
struct WexoTvk_TestMenuItemForX {
    MenuItemEntity menuItem;

    static const Platform::IntentDefinitionFor<WexoTvk_TestMenuItemForX>& definition();
    bool perform(std::stop_token stop) const;
};
