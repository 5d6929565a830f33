#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stop_token>
#include <vector>

#include "Core/Accessibility/AxeMenuBar.h"
#include "Core/Parameters/StringFilterEnum.h"
#include "Platform/Workspace/Workspace.h"

struct MenuItemEntity;

// The four menu look-ups of the menu actions. Each gives the item or the AxeError that says
// why not; none throws, and none launches anything. Each walks the menus within one
// AxeVisitBudget and ends as not found when the budget runs out or the stop is requested.

// The first item, in menu-bar order and depth first, whose title matches by the filter.
MenuItemLookup findMenuItemByTitle(const Platform::RunningApplicationRef& app, const QString& title,
                                   bool caseInsensitive, StringFilterEnum filter,
                                   std::stop_token stop);

// A path written as one text, its segments separated by ">" or U+10018A.
MenuItemLookup findMenuItemByPath(const Platform::RunningApplicationRef& app, const QString& path,
                                  bool caseInsensitive, std::stop_token stop);

// A path given as separate segments; absent and blank ones are dropped.
MenuItemLookup findMenuItemBySegmentedPath(const Platform::RunningApplicationRef& app,
                                           const std::vector<std::optional<QString>>& segments,
                                           bool caseInsensitive, std::stop_token stop);

// The item a snapshot stands for, in its own application, which must already be running; the
// walk is case-sensitive.
MenuItemLookup findMenuItemByReference(const MenuItemEntity& entity, std::stop_token stop);
