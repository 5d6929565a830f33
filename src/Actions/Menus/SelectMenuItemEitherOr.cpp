/*
 * Defines the Select Menu Item Either/Or action and runs it. The definition lists its parameters
 * and builds a summary sentence that changes with the selection option. perform opens the target,
 * checks that both alternatives are given, and looks both up. It then selects the first found item
 * that is enabled, using firstEnabledMenuItem. Both lookups run before anything is chosen, so the
 * first alternative wins only by its place in the list. When nothing usable is found,
 * errorHandlingOption decides between throwing and returning no value.
 */
#include "Actions/Menus/SelectMenuItemEitherOr.h"

#include "Actions/Menus/MenuActionSupport.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Services/Pause.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_SelectMenuItemEitherOr;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    namespace T = MenuActionTexts;
    namespace P = MenuParameters;
    using Summary = Platform::Summary<Self>;
    // Built once, on the first call, and returned by reference afterwards.
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_SelectMenuItemEitherOr",
        "Select Menu Item Either/Or (β)",
        {
            P::app<Self>(),
            P::selection<Self>(),
            P::text(&Self::title1, "title1", T::titleTitle),
            P::titleFilter<Self>(),
            P::text(&Self::path1, "path1", T::pathTitle),
            P::caseInsensitive<Self>("Case-insensitive filtering"),
            P::text(&Self::path1MainMenuItem, "path1MainMenuItem", T::mainMenuItemTitle),
            P::text(&Self::path1Segment1, "path1Segment1", T::segmentTitle),
            P::text(&Self::path1Segment2, "path1Segment2", T::segmentTitle),
            P::text(&Self::path1Segment3, "path1Segment3", T::segmentTitle),
            P::text(&Self::path1Segment4, "path1Segment4", T::segmentTitle),
            P::text(&Self::title2, "title2", T::titleTitle),
            P::text(&Self::path2, "path2", T::pathTitle),
            P::text(&Self::path2MainMenuItem, "path2MainMenuItem", T::mainMenuItemTitle),
            P::text(&Self::path2Segment1, "path2Segment1", T::segmentTitle),
            P::text(&Self::path2Segment2, "path2Segment2", T::segmentTitle),
            P::text(&Self::path2Segment3, "path2Segment3", T::segmentTitle),
            P::text(&Self::path2Segment4, "path2Segment4", T::segmentTitle),
            Platform::parameter(&Self::errorHandlingOption, "errorHandlingOption",
                                "If neither can be found",
                                errorHandlingDescription(
                                    "neither menu item",
                                    "it returns a reference to the selected menu item which can "
                                    "be used as input in other menu actions of Trevalk."))
                .defaultValue(ErrorHandlingSelection::raiseError),
            P::postActionDelay<Self>(),
        },
        [](const Self& action) {
            // The summary depends on selectionOption: path and segmented path get their own
            // sentences, and every other option, title included, falls to the default sentence,
            // which also names the title filter kind.
            switch (action.selectionOption) {
                case MenuItemBasicsSelection::path:
                    return Summary(
                        {"In ", &Self::it, ", select the menu item whose ", &Self::selectionOption,
                         " is either ", &Self::path1, " or ", &Self::path2},
                        {&Self::isFilterCaseInsensitive, &Self::errorHandlingOption});
                // The sentence is built in steps: each alternative's main menu item and four
                // segments are appended and followed by optionalSegmentMark, with a paragraph
                // break and "or menu " between the two alternatives.
                case MenuItemBasicsSelection::segmentedPath: {
                    Summary::Sentence sentence{"In ", &Self::it, ", select the menu item whose ",
                                               &Self::selectionOption, " is …\n\neither menu "};
                    appendSegmentedPath(sentence, &Self::path1MainMenuItem, &Self::path1Segment1,
                                        &Self::path1Segment2, &Self::path1Segment3,
                                        &Self::path1Segment4);
                    sentence.push_back(optionalSegmentMark + "\n\nor menu ");
                    appendSegmentedPath(sentence, &Self::path2MainMenuItem, &Self::path2Segment1,
                                        &Self::path2Segment2, &Self::path2Segment3,
                                        &Self::path2Segment4);
                    sentence.push_back(optionalSegmentMark);
                    return Summary(std::move(sentence),
                                   {&Self::isFilterCaseInsensitive, &Self::postActionDelay,
                                    &Self::errorHandlingOption});
                }
                default:
                    return Summary({"In ", &Self::it, ", select the menu item whose ",
                                    &Self::selectionOption, " ", &Self::titleFilterSelection,
                                    " either ", &Self::title1, " or ", &Self::title2},
                                   {&Self::isFilterCaseInsensitive, &Self::postActionDelay,
                                    &Self::errorHandlingOption});
            }
        }};
    return definition;
}

// Walks the items in order and returns the first one isMenuItemEnabled accepts; an empty list, or
// one where none is enabled, gives nullptr. For [first, second] where only second is enabled,
// second is returned.
std::shared_ptr<AxeMenuItem> firstEnabledMenuItem(
    const std::vector<std::shared_ptr<AxeMenuItem>>& items) {
    for (const auto& item : items)
        if (isMenuItemEnabled(*item)) return item;
    return nullptr;
}

std::optional<MenuItemEntity> Self::perform(std::stop_token stop) const {
    // The target is opened first, so a missing app throws before any field is checked.
    const auto app = launchTargetOrThrow<Self>(it, stop);

    // Both members of the pair must be given before anything is looked up.
    const auto require = [](const std::optional<QString>& text, auto member) {
        if (isBlankText(text)) throw Platform::needsValueError(member);
    };
    // Only the pair used by the chosen option is checked; for segmented paths just the two main
    // menu items are required, and every segment may stay empty.
    switch (selectionOption) {
        case MenuItemBasicsSelection::path:
            require(path1, &Self::path1);
            require(path2, &Self::path2);
            break;
        case MenuItemBasicsSelection::segmentedPath:
            require(path1MainMenuItem, &Self::path1MainMenuItem);
            require(path2MainMenuItem, &Self::path2MainMenuItem);
            break;
        default:
            require(title1, &Self::title1);
            require(title2, &Self::title2);
    }

    // lookUp switches on the same option as the checks above, so path or title is dereferenced
    // only for the option whose pair passed require. segments is a fresh vector holding the main
    // menu item followed by the four segments.
    const auto lookUp = [&](const std::optional<QString>& title, const std::optional<QString>& path,
                            std::vector<std::optional<QString>> segments) {
        switch (selectionOption) {
            case MenuItemBasicsSelection::path:
                return findMenuItemByPath(app, *path, isFilterCaseInsensitive, stop);
            case MenuItemBasicsSelection::segmentedPath:
                return findMenuItemBySegmentedPath(app, segments, isFilterCaseInsensitive, stop);
            default:
                return findMenuItemByTitle(app, *title, isFilterCaseInsensitive,
                                           titleFilterSelection, stop);
        }
    };
    // Both alternatives are looked up before either is judged, even when the first is found; a
    // MenuItemLookup tests true when it holds an item.
    const MenuItemLookup first =
        lookUp(title1, path1,
               {path1MainMenuItem, path1Segment1, path1Segment2, path1Segment3, path1Segment4});
    const MenuItemLookup second =
        lookUp(title2, path2,
               {path2MainMenuItem, path2Segment1, path2Segment2, path2Segment3, path2Segment4});
    // The run is counted once both lookups have returned, whatever their outcome.
    countActionRun();

    const bool raise = errorHandlingOption == ErrorHandlingSelection::raiseError;
    // When both lookups fail, only the first lookup's error is thrown and the second one's is
    // dropped.
    if (!first && !second) {
        if (raise) throw first.error();
        return std::nullopt;
    }
    // found keeps the order first, second, so the first alternative is preferred. If both exist
    // and are enabled, the first is selected; if the first is disabled and the second enabled, the
    // second is.
    std::vector<std::shared_ptr<AxeMenuItem>> found;
    if (first) found.push_back(*first);
    if (second) found.push_back(*second);
    const auto chosen = firstEnabledMenuItem(found);
    // Reached when at least one item was found but none of them is enabled.
    if (!chosen) {
        if (raise) throw AxeError(AxeError::menuItemInactive);
        return std::nullopt;
    }
    // The post-action delay is waited after selecting, with stop passed along; the returned entity
    // is then made from the chosen item.
    selectMenuItem(*chosen);
    pause(doubleValue(postActionDelay), stop);
    return MenuItemEntity::fromMenuItem(*chosen);
}
