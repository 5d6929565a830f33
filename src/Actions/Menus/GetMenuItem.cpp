/*
 * Defines Get Menu Item's parameter table from the shared menu rows plus its own error-handling
 * row, picks a summary by lookup mode, and performs a lookup that never presses anything. perform
 * launches the target, throwing when it can't, then looks the item up by title, path or segmented
 * path. It counts the run and turns a found item into an entity. A missing item throws or yields
 * no value, as errorHandlingOption says.
 */
#include "Actions/Menus/GetMenuItem.h"

#include "Actions/Menus/MenuActionSupport.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_GetMenuItemReference;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    namespace T = MenuActionTexts;
    namespace P = MenuParameters;
    using Platform::parameter;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_GetMenuItemReference",
        "Get Menu Item (β)",
        {
            P::app<Self>(),
            P::selection<Self>(),
            P::text(&Self::title, "title", T::titleTitle),
            P::titleFilter<Self>(),
            P::text(&Self::path, "path", T::pathTitle),
            P::caseInsensitive<Self>("Case-insensitive lookup"),
            P::text(&Self::mainMenuItem, "mainMenuItem", T::mainMenuItemTitle),
            P::text(&Self::pathSegment1, "pathSegment1", T::segmentTitle),
            P::text(&Self::pathSegment2, "pathSegment2", T::segmentTitle),
            P::text(&Self::pathSegment3, "pathSegment3", T::segmentTitle),
            P::text(&Self::pathSegment4, "pathSegment4", T::segmentTitle),
            parameter(&Self::errorHandlingOption, "errorHandlingOption",
                      "If menu item can't be found",
                      errorHandlingDescription("the specified menu item",
                                               "it returns a menu item reference which can be "
                                               "used as input in other menu actions of Trevalk."))
                .defaultValue(ErrorHandlingSelection::raiseError),
        },
        [](const Self& action) {
            constexpr auto verb = ", get the menu item whose ";
            // The title mode takes the default branch.
            switch (action.selectionOption) {
                case MenuItemBasicsSelection::path:
                    return lookUpSummary<Self>(
                        verb, &Self::path,
                        {&Self::isFilterCaseInsensitive, &Self::errorHandlingOption});
                case MenuItemBasicsSelection::segmentedPath:
                    return segmentedPathSummary<Self>(
                        verb, {&Self::isFilterCaseInsensitive, &Self::errorHandlingOption});
                default:
                    return lookUpSummary<Self>(
                        verb, &Self::title,
                        {&Self::isFilterCaseInsensitive, &Self::errorHandlingOption});
            }
        }};
    return definition;
}

std::optional<MenuItemEntity> Self::perform(std::stop_token stop) const {
    // Launching comes first, so a bad target throws before a blank title or path is checked.
    const auto app = launchTargetOrThrow<Self>(it, stop);
    const MenuItemLookup found = lookUpBySelection(*this, app, stop);
    // Counted after the lookup, so launch failures and blank inputs throw uncounted, while a
    // not-found result still counts.
    countActionRun();
    // The entity carries the item to later menu actions, such as Select Menu Item's reference
    // mode.
    if (found) return MenuItemEntity::fromMenuItem(**found);
    // Throws the lookup's own error; the other choice returns no value.
    if (errorHandlingOption == ErrorHandlingSelection::raiseError) throw found.error();
    return std::nullopt;
}
