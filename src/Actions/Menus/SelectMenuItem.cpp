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
    using Platform::parameter;
    using Summary = Platform::Summary<Self>;
    const auto plain = Platform::TextInputOptions::plainASCII();
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_SelectMenuItem",
        "Select Menu Item (β)",
        {
            parameter(&Self::it, "it", T::appTitle, T::appDescription)
                .optionsProvider<AppInteractionTargetsProvider>(),
            parameter(&Self::selectionOption, "selectionOption", T::selectionTitle,
                      menuItemSelectionHelp(true))
                .defaultValue(MenuItemFullSelection::title),
            parameter(&Self::title, "title", T::titleTitle).inputOptions(plain),
            parameter(&Self::titleFilterSelection, "titleFilterSelection", T::titleFilterTitle,
                      T::titleFilterDescription)
                .defaultValue(StringFilterEnum::isExactly),
            parameter(&Self::path, "path", T::pathTitle).inputOptions(plain),
            parameter(&Self::isFilterCaseInsensitive, "isFilterCaseInsensitive",
                      "Case-insensitive filtering", T::caseInsensitiveDescription)
                .defaultValue(false),
            parameter(&Self::mainMenuItem, "mainMenuItem", T::mainMenuItemTitle)
                .inputOptions(plain),
            parameter(&Self::pathSegment1, "pathSegment1", T::segmentTitle).inputOptions(plain),
            parameter(&Self::pathSegment2, "pathSegment2", T::segmentTitle).inputOptions(plain),
            parameter(&Self::pathSegment3, "pathSegment3", T::segmentTitle).inputOptions(plain),
            parameter(&Self::pathSegment4, "pathSegment4", T::segmentTitle).inputOptions(plain),
            parameter(&Self::menuItem, "menuItem", T::menuItemTitle, T::menuItemDescription),
            parameter(&Self::postActionDelay, "postActionDelay", T::postActionDelayTitle,
                      T::postActionDelayDescription)
                .defaultValue(PostActionDelay::none),
        },
        [](const Self& action) {
            switch (action.selectionOption) {
                case MenuItemFullSelection::path:
                    return Summary({"In ", &Self::it, ", select the menu item whose ",
                                    &Self::selectionOption, " is ", &Self::path},
                                   {&Self::isFilterCaseInsensitive, &Self::postActionDelay});
                case MenuItemFullSelection::segmentedPath:
                    return segmentedPathSummary<Self>(
                        ", select the menu item whose ",
                        {&Self::isFilterCaseInsensitive, &Self::postActionDelay});
                case MenuItemFullSelection::reference:
                    return Summary({"Select the menu item whose ", &Self::selectionOption, " is ",
                                    &Self::menuItem},
                                   {&Self::postActionDelay});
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
    const MenuItemLookup found = [&]() -> MenuItemLookup {
        switch (selectionOption) {
            case MenuItemFullSelection::title:
                return lookUpByTitle(*this, app);
            case MenuItemFullSelection::path:
                return lookUpByPath(*this, app);
            case MenuItemFullSelection::segmentedPath:
                return lookUpBySegmentedPath(*this, app);
            case MenuItemFullSelection::reference:
                if (!menuItem) throw Platform::needsValueError(&Self::menuItem);
                return findMenuItemByReference(*menuItem);
        }
        return std::unexpected(AxeError::menuItemNotFound);
    }();
    countActionRun();
    if (!found) throw found.error();
    const AxeMenuItem& item = **found;
    // A disabled item would do nothing; say so instead of reporting success. An item whose
    // state can't be read is tried.
    if (copyBoolAttribute(item.element(), QStringLiteral("AXEnabled")) == false)
        throw AxeError(AxeError::menuItemInactive);
    selectMenuItem(item);
    pause(doubleValue(postActionDelay), stop);
    return MenuItemEntity::fromMenuItem(item);
}
