#pragma once

// What the menu actions share: their common parameter texts, launching the target, the
// look-ups by mode, selecting an item and the segmented-path summary.

#include <QString>
#include <initializer_list>
#include <optional>
#include <stop_token>

#include "Core/Accessibility/AxeError.h"
#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/InteractionTargetLaunch.h"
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
template <class Action>
MenuItemLookup lookUpByTitle(const Action& action, const Platform::RunningApplicationRef& app) {
    if (isBlankText(action.title)) throw Platform::needsValueError(&Action::title);
    return findMenuItemByTitle(app, *action.title, action.isFilterCaseInsensitive,
                               action.titleFilterSelection);
}

template <class Action>
MenuItemLookup lookUpByPath(const Action& action, const Platform::RunningApplicationRef& app) {
    if (isBlankText(action.path)) throw Platform::needsValueError(&Action::path);
    return findMenuItemByPath(app, *action.path, action.isFilterCaseInsensitive);
}

template <class Action>
MenuItemLookup lookUpBySegmentedPath(const Action& action,
                                     const Platform::RunningApplicationRef& app) {
    return findMenuItemBySegmentedPath(
        app,
        {action.mainMenuItem, action.pathSegment1, action.pathSegment2, action.pathSegment3,
         action.pathSegment4},
        action.isFilterCaseInsensitive);
}

// "AXEnabled" reads true; an unreadable value counts as not enabled.
bool isMenuItemEnabled(const AxeMenuItem& item);

// Opens the item's sub-menu ("AXPick") when it has one, then presses it ("AXPress"); the
// outcome of both is not looked at.
void selectMenuItem(const AxeMenuItem& item);

// The seven-line summary of a segmented path: "In <app><verbPhrase><mode> is:", an empty line,
// "Menu <main menu>" and the four sub-menu segments, each further indented.
template <class Self>
Platform::Summary<Self> segmentedPathSummary(
    const QString& verbPhrase, std::initializer_list<Platform::SummaryParameter<Self>> further) {
    const QString optional = QStringLiteral(" (optional)");
    const auto indented = [&](int blanks) {
        return optional + QLatin1Char('\n') + QString(blanks, QLatin1Char(' ')) + segmentMark +
               QLatin1Char(' ');
    };
    return Platform::Summary<Self>(
        {"In ", &Self::it, verbPhrase, &Self::selectionOption, " is:\n\nMenu ", &Self::mainMenuItem,
         "\n" + segmentMark + " ", &Self::pathSegment1, indented(4), &Self::pathSegment2,
         indented(8), &Self::pathSegment3, indented(12), &Self::pathSegment4, optional},
        further);
}
