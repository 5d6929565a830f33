#pragma once

#include <QString>
#include <stop_token>
#include <vector>

#include "Actions/Windows/GetWindowsEnums.h"
#include "Actions/Windows/WindowTitleFilter.h"
#include "Core/Entities/WindowEntity.h"
#include "Core/Parameters/WindowTypeSelection.h"

// The list filters of Get Windows and Filter List of Windows. Each keeps the order of its input.
// Those that take a stop check it between entries and, once it is requested, keep no more.

// The entries of the chosen window type, read from the snapshots only.
std::vector<WindowEntity> windowsMatchingType(const std::vector<WindowEntity>& entries,
                                              WindowTypeSelection selection);

// Get Windows' visibility filter: noFiltering keeps every entry without resolving it; the
// other choices resolve each entry (unresolved: dropped) and read its "AXMinimized".
bool windowMatchesVisibility(const WindowEntity& entry, WindowVisibilitySelection selection);
std::vector<WindowEntity> windowsMatchingVisibility(const std::vector<WindowEntity>& entries,
                                                    WindowVisibilitySelection selection,
                                                    std::stop_token stop);

// Filter List's visibility filter: resolves every entry first and drops those that do not
// resolve, for every choice including noFiltering.
std::vector<WindowEntity> filterByVisibility(const std::vector<WindowEntity>& entries,
                                             WindowVisibilitySelection selection,
                                             std::stop_token stop);

// Get Windows' focused selection: the entries whose live window is its application's focused
// window, asked afresh for each.
std::vector<WindowEntity> focusedWindows(const std::vector<WindowEntity>& entries,
                                         std::stop_token stop);

// The entries whose snapshot title passes the title filter.
std::vector<WindowEntity> windowsMatchingTitle(const std::vector<WindowEntity>& entries,
                                               WindowTitleFilterEnum selection,
                                               const QString& filterText, bool caseInsensitive,
                                               std::stop_token stop);
