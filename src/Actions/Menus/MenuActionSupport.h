#pragma once

// What the menu actions share: their common parameter rows and texts, launching the target,
// the look-ups by mode, selecting an item and the summaries by mode.

#include <QString>
#include <initializer_list>
#include <optional>
#include <stop_token>
#include <type_traits>

#include "Actions/Menus/MenuItemSelection.h"
#include "Core/Accessibility/AxeError.h"
#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Parameters/PostActionDelay.h"
#include "Core/Parameters/StringFilterEnum.h"
#include "Core/Services/MakeLogger.h"
#include "Platform/Intents/Intents.h"

class AxeMenuItem;

namespace MenuActionTexts {
inline const QString appTitle = QStringLiteral("App");
inline const QString appDescription = QStringLiteral("Select the app which the menu belongs to.");
inline const QString selectionTitle = QStringLiteral("Targeting options");
inline const QString titleTitle = QStringLiteral("Menu item title");
inline const QString titleFilterTitle = QStringLiteral("Title filter criteria");
inline const QString titleFilterDescription =
    QStringLiteral("Only available when searching by title.");
inline const QString pathTitle = QStringLiteral("Menu item path");
inline const QString caseInsensitiveDescription = QStringLiteral(
    "Enable if lowercase and uppercase shouldn't make a difference. Only available "
    "when searching by title or path.");
inline const QString mainMenuItemTitle = QStringLiteral("Main menu");
inline const QString segmentTitle = QStringLiteral("Sub-menu or item");
inline const QString menuItemTitle = QStringLiteral("Menu item reference");
inline const QString menuItemDescription =
    QStringLiteral("The result of another menu action of Trevalk.");
inline const QString postActionDelayTitle = QStringLiteral("Pause after selecting");
inline const QString postActionDelayDescription =
    QStringLiteral("This adds a short pause after selecting the menu item.");
}  // namespace MenuActionTexts

// The rows the menu-item actions share, in the order of their tables.
namespace MenuParameters {

// "it": the application whose menu bar is searched.
template <class Self>
auto app() {
    namespace T = MenuActionTexts;
    return Platform::parameter(&Self::it, "it", T::appTitle, T::appDescription)
        .template optionsProvider<AppInteractionTargetsProvider>();
}

// "selectionOption": the look-up mode, by title unless chosen; its help names references
// when the action takes one.
template <class Self>
auto selection() {
    using Selection = std::remove_cvref_t<decltype(std::declval<Self>().selectionOption)>;
    return Platform::parameter(
               &Self::selectionOption, "selectionOption", MenuActionTexts::selectionTitle,
               menuItemSelectionHelp(std::is_same_v<Selection, MenuItemFullSelection>))
        .defaultValue(Selection::title);
}

// A title, path or path segment, typed as plain ASCII.
template <class Self>
auto text(std::optional<QString> Self::*member, const QString& name, const QString& title) {
    return Platform::parameter(member, name, title)
        .inputOptions(Platform::TextInputOptions::plainASCII());
}

// "titleFilterSelection": how a title is compared, exactly unless chosen.
template <class Self>
auto titleFilter() {
    namespace T = MenuActionTexts;
    return Platform::parameter(&Self::titleFilterSelection, "titleFilterSelection",
                               T::titleFilterTitle, T::titleFilterDescription)
        .defaultValue(StringFilterEnum::isExactly);
}

// "isFilterCaseInsensitive", under the action's own title.
template <class Self>
auto caseInsensitive(const QString& title) {
    return Platform::parameter(&Self::isFilterCaseInsensitive, "isFilterCaseInsensitive", title,
                               MenuActionTexts::caseInsensitiveDescription)
        .defaultValue(false);
}

// "postActionDelay": the pause after selecting, none unless chosen.
template <class Self>
auto postActionDelay() {
    namespace T = MenuActionTexts;
    return Platform::parameter(&Self::postActionDelay, "postActionDelay", T::postActionDelayTitle,
                               T::postActionDelayDescription)
        .defaultValue(PostActionDelay::none);
}

}  // namespace MenuParameters

// U+100135, drawn by the system font as the arrow before a sub-menu segment.
inline const QString segmentMark = QString::fromUcs4(U"\U00100135");

// Missing, or nothing but whitespace and newlines.
inline bool isBlankText(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

// The target's application, opened, activated and awaited; otherwise "App could not be found"
// in Action's log and appCouldNotBeActivated.
template <class Action>
Platform::RunningApplicationRef launchTargetOrThrow(const InteractionTarget& target,
                                                    std::stop_token stop) {
    auto running = launchAndActivateTarget(target.id, stop);
    if (!running) {
        makeLogger<Action>().error("App could not be found");
        throw AxeError(AxeError::appCouldNotBeActivated);
    }
    return running;
}

// The look-ups by mode, for actions with the members of the menu-item parameter table
// (first or only item of a pair). A blank title or path is the framework's missing-value error.
// The walk ends, as not found, when the run is stopped.
template <class Action>
MenuItemLookup lookUpByTitle(const Action& action, const Platform::RunningApplicationRef& app,
                             std::stop_token stop) {
    if (isBlankText(action.title)) throw Platform::needsValueError(&Action::title);
    return findMenuItemByTitle(app, *action.title, action.isFilterCaseInsensitive,
                               action.titleFilterSelection, std::move(stop));
}

template <class Action>
MenuItemLookup lookUpByPath(const Action& action, const Platform::RunningApplicationRef& app,
                            std::stop_token stop) {
    if (isBlankText(action.path)) throw Platform::needsValueError(&Action::path);
    return findMenuItemByPath(app, *action.path, action.isFilterCaseInsensitive, std::move(stop));
}

template <class Action>
MenuItemLookup lookUpBySegmentedPath(const Action& action,
                                     const Platform::RunningApplicationRef& app,
                                     std::stop_token stop) {
    return findMenuItemBySegmentedPath(
        app,
        {action.mainMenuItem, action.pathSegment1, action.pathSegment2, action.pathSegment3,
         action.pathSegment4},
        action.isFilterCaseInsensitive, std::move(stop));
}

// The look-up by the action's title, path or segmented-path mode (by title for any other).
template <class Action>
MenuItemLookup lookUpBySelection(const Action& action, const Platform::RunningApplicationRef& app,
                                 std::stop_token stop) {
    using Selection = std::remove_cvref_t<decltype(action.selectionOption)>;
    switch (action.selectionOption) {
        case Selection::path:
            return lookUpByPath(action, app, std::move(stop));
        case Selection::segmentedPath:
            return lookUpBySegmentedPath(action, app, std::move(stop));
        default:
            return lookUpByTitle(action, app, std::move(stop));
    }
}

// "AXEnabled" reads true; an unreadable value counts as not enabled.
bool isMenuItemEnabled(const AxeMenuItem& item);

// Opens the item's sub-menu ("AXPick") when it has one, then presses it ("AXPress"); the
// outcome of both is not looked at.
void selectMenuItem(const AxeMenuItem& item);

// "In <app><verbPhrase><mode> is <value>", the summary of a look-up by title or path.
template <class Self>
Platform::Summary<Self> lookUpSummary(
    const QString& verbPhrase, std::optional<QString> Self::*value,
    std::initializer_list<Platform::SummaryParameter<Self>> further) {
    return Platform::Summary<Self>(
        {"In ", &Self::it, verbPhrase, &Self::selectionOption, " is ", value}, further);
}

inline const QString optionalSegmentMark = QStringLiteral(" (optional)");

// Appends a segmented path's pieces: the main menu, then the four sub-menu segments on lines
// of their own, each further indented and marked optional but the last, whose mark the
// caller appends with what follows it.
template <class Self>
void appendSegmentedPath(typename Platform::Summary<Self>::Sentence& sentence,
                         std::optional<QString> Self::*mainMenu,
                         std::optional<QString> Self::*segment1,
                         std::optional<QString> Self::*segment2,
                         std::optional<QString> Self::*segment3,
                         std::optional<QString> Self::*segment4) {
    const auto indented = [](int blanks) {
        return optionalSegmentMark + QLatin1Char('\n') + QString(blanks, QLatin1Char(' ')) +
               segmentMark + QLatin1Char(' ');
    };
    sentence.insert(sentence.end(), {mainMenu, "\n" + segmentMark + " ", segment1, indented(4),
                                     segment2, indented(8), segment3, indented(12), segment4});
}

// The seven-line summary of a segmented path: "In <app><verbPhrase><mode> is:", an empty line,
// "Menu <main menu>" and the four sub-menu segments, each further indented.
template <class Self>
Platform::Summary<Self> segmentedPathSummary(
    const QString& verbPhrase, std::initializer_list<Platform::SummaryParameter<Self>> further) {
    typename Platform::Summary<Self>::Sentence sentence{"In ", &Self::it, verbPhrase,
                                                        &Self::selectionOption, " is:\n\nMenu "};
    appendSegmentedPath(sentence, &Self::mainMenuItem, &Self::pathSegment1, &Self::pathSegment2,
                        &Self::pathSegment3, &Self::pathSegment4);
    sentence.push_back(optionalSegmentMark);
    return Platform::Summary<Self>(std::move(sentence), further);
}
