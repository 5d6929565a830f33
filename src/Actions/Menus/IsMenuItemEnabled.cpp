/*
 * Defines the single-parameter Is Menu Item Enabled action and answers from the referenced item's
 * current enabled state.
 */
#include "Actions/Menus/IsMenuItemEnabled.h"

#include "Actions/Menus/MenuActionSupport.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_TestMenuItemForX;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    namespace T = MenuActionTexts;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_TestMenuItemForX",
        "Is Menu Item Enabled? (β)",
        {
            Platform::parameter(&Self::menuItem, "menuItem", T::menuItemTitle,
                                T::menuItemDescription),
        },
        Platform::Summary<Self>({"Is menu item ", &Self::menuItem, " enabled?"})};
    return definition;
}

bool Self::perform(std::stop_token stop) const {
    countActionRun();
    const auto item = menuItem.axeMenuItem(stop);
    // An item that can't be resolved gives false, as does one whose AXEnabled can't be read.
    return item && isMenuItemEnabled(*item);
}
