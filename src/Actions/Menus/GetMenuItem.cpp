#include "Actions/Menus/GetMenuItem.h"

#include "Actions/Menus/MenuActionSupport.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_GetMenuItemReference;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    namespace T = MenuActionTexts;
    using Platform::parameter;
    using Summary = Platform::Summary<Self>;
    const auto plain = Platform::TextInputOptions::plainASCII();
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_GetMenuItemReference",
        "Get Menu Item (β)",
        {
            parameter(&Self::it, "it", T::appTitle, T::appDescription)
                .optionsProvider<AppInteractionTargetsProvider>(),
            parameter(&Self::selectionOption, "selectionOption", T::selectionTitle,
                      menuItemSelectionHelp(false))
                .defaultValue(MenuItemBasicsSelection::title),
            parameter(&Self::title, "title", T::titleTitle).inputOptions(plain),
            parameter(&Self::titleFilterSelection, "titleFilterSelection", T::titleFilterTitle,
                      T::titleFilterDescription)
                .defaultValue(StringFilterEnum::isExactly),
            parameter(&Self::path, "path", T::pathTitle).inputOptions(plain),
            parameter(&Self::isFilterCaseInsensitive, "isFilterCaseInsensitive",
                      "Case-insensitive lookup", T::caseInsensitiveDescription)
                .defaultValue(false),
            parameter(&Self::mainMenuItem, "mainMenuItem", T::mainMenuItemTitle)
                .inputOptions(plain),
            parameter(&Self::pathSegment1, "pathSegment1", T::segmentTitle).inputOptions(plain),
            parameter(&Self::pathSegment2, "pathSegment2", T::segmentTitle).inputOptions(plain),
            parameter(&Self::pathSegment3, "pathSegment3", T::segmentTitle).inputOptions(plain),
            parameter(&Self::pathSegment4, "pathSegment4", T::segmentTitle).inputOptions(plain),
            parameter(&Self::errorHandlingOption, "errorHandlingOption",
                      "If menu item can't be found",
                      "If the specified menu item couldn't be found, the action can either cancel "
                      "the workflow and raise an error, or it could silently and gracefully just "
                      "return nothing. This might be preferable if you don't want the workflow to "
                      "stop while being able to check for its return value in an `If` block down "
                      "the line.\n\nOn success, it returns a menu item reference which can be used "
                      "as input in other menu actions of Trevalk.")
                .defaultValue(ErrorHandlingSelection::raiseError),
        },
        [](const Self& action) {
            switch (action.selectionOption) {
                case MenuItemBasicsSelection::path:
                    return Summary({"In ", &Self::it, ", get the menu item whose ",
                                    &Self::selectionOption, " is ", &Self::path},
                                   {&Self::isFilterCaseInsensitive, &Self::errorHandlingOption});
                case MenuItemBasicsSelection::segmentedPath:
                    return segmentedPathSummary<Self>(
                        ", get the menu item whose ",
                        {&Self::isFilterCaseInsensitive, &Self::errorHandlingOption});
                default:
                    return Summary({"In ", &Self::it, ", get the menu item whose ",
                                    &Self::selectionOption, " is ", &Self::title},
                                   {&Self::isFilterCaseInsensitive, &Self::errorHandlingOption});
            }
        }};
    return definition;
}

std::optional<MenuItemEntity> Self::perform(std::stop_token stop) const {
    const auto app = launchTargetOrThrow<Self>(it, stop);
    const MenuItemLookup found = [&] {
        switch (selectionOption) {
            case MenuItemBasicsSelection::path:
                return lookUpByPath(*this, app);
            case MenuItemBasicsSelection::segmentedPath:
                return lookUpBySegmentedPath(*this, app);
            default:
                return lookUpByTitle(*this, app);
        }
    }();
    countActionRun();
    if (found) return MenuItemEntity::fromMenuItem(**found);
    if (errorHandlingOption == ErrorHandlingSelection::raiseError) throw found.error();
    return std::nullopt;
}
