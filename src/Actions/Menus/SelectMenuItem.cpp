/*
 * Defines Select Menu Item, whose table adds a reference row and a pause row to the shared menu
 * rows, and picks a summary per mode, reference included. perform launches the target even in
 * reference mode, then resolves the item by mode or from the reference. It counts the run and
 * throws when the item is not found, since no error-handling choice exists here. A disabled item
 * is refused; otherwise the item is selected, the pause runs, and the item comes back as an
 * entity.
 */
#include "Actions/Menus/SelectMenuItem.h"

#include "Actions/Menus/MenuActionSupport.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Services/Pause.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_SelectMenuItem;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    namespace T = MenuActionTexts;
    namespace P = MenuParameters;
    using Summary = Platform::Summary<Self>;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_SelectMenuItem",
        "Select Menu Item (β)",
        {
            P::app<Self>(),
            P::selection<Self>(),
            P::text(&Self::title, "title", T::titleTitle),
            P::titleFilter<Self>(),
            P::text(&Self::path, "path", T::pathTitle),
            P::caseInsensitive<Self>("Case-insensitive filtering"),
            P::text(&Self::mainMenuItem, "mainMenuItem", T::mainMenuItemTitle),
            P::text(&Self::pathSegment1, "pathSegment1", T::segmentTitle),
            P::text(&Self::pathSegment2, "pathSegment2", T::segmentTitle),
            P::text(&Self::pathSegment3, "pathSegment3", T::segmentTitle),
            P::text(&Self::pathSegment4, "pathSegment4", T::segmentTitle),
            Platform::parameter(&Self::menuItem, "menuItem", T::menuItemTitle,
                                T::menuItemDescription),
            P::postActionDelay<Self>(),
        },
        [](const Self& action) {
            switch (action.selectionOption) {
                case MenuItemFullSelection::path:
                    return lookUpSummary<Self>(
                        ", select the menu item whose ", &Self::path,
                        {&Self::isFilterCaseInsensitive, &Self::postActionDelay});
                case MenuItemFullSelection::segmentedPath:
                    return segmentedPathSummary<Self>(
                        ", select the menu item whose ",
                        {&Self::isFilterCaseInsensitive, &Self::postActionDelay});
                // Reference mode names no app, since the item comes from the reference.
                case MenuItemFullSelection::reference:
                    return Summary({"Select the menu item whose ", &Self::selectionOption, " is ",
                                    &Self::menuItem},
                                   {&Self::postActionDelay});
                // Title mode also shows the title filter, which the other modes leave out.
                default:
                    return Summary(
                        {"In ", &Self::it, ", select the menu item whose ", &Self::selectionOption,
                         " ", &Self::titleFilterSelection, " ", &Self::title},
                        {&Self::isFilterCaseInsensitive, &Self::postActionDelay});
            }
        }};
    return definition;
}

std::optional<MenuItemEntity> Self::perform(std::stop_token stop) const {
    const auto app = launchTargetOrThrow<Self>(it, stop);
    // An immediately invoked lambda, so found can be const whichever branch fills it.
    const MenuItemLookup found = [&]() -> MenuItemLookup {
        // Reference mode never reaches lookUpBySelection, whose default would treat it as a title
        // search.
        if (selectionOption != MenuItemFullSelection::reference)
            return lookUpBySelection(*this, app, stop);
        // A missing reference throws after the launch but before any lookup or counting.
        if (!menuItem) throw Platform::needsValueError(&Self::menuItem);
        return findMenuItemByReference(*menuItem, stop);
    }();
    // Counted after the lookup and before the not-found check, so a missing item still counts.
    countActionRun();
    if (!found) throw found.error();
    const AxeMenuItem& item = **found;
    // A disabled item would do nothing; say so instead of reporting success. An item whose
    // state can't be read is tried.
    if (copyBoolAttribute(item.element(), QStringLiteral("AXEnabled")) == false)
        throw AxeError(AxeError::menuItemInactive);
    // Selecting comes before the pause, so the pause gives the app time to react.
    selectMenuItem(item);
    pause(doubleValue(postActionDelay), stop);
    // The selected item is returned so later menu actions can take it as a reference.
    return MenuItemEntity::fromMenuItem(item);
}
