#pragma once

#include <QString>
#include <optional>
#include <stop_token>

#include "Actions/Windows/GetWindowsEnums.h"
#include "Core/Services/TextComparison.h"
#include "Core/Services/TitlePattern.h"

// The title filter of Get Windows and Filter List of Windows, with its text prepared (or its
// pattern compiled) once for all the titles of a list. Case-insensitive comparisons lower-case
// both texts; a regular expression is compiled as written, ignoring case when asked, searched
// anywhere in the title, and matches nothing when it does not compile or the search fails.
class WindowTitleFilter {
public:
    WindowTitleFilter(const QString& filterText, WindowTitleFilterEnum selection,
                      bool caseInsensitive);

    // Whether a window title passes. A title still being compared when the stop comes does not.
    bool matches(const QString& windowTitle, std::stop_token stop = {}) const;

private:
    std::optional<TextComparison> comparison_;
    std::optional<TitlePattern> pattern_;
};

// Whether one window title passes the filter.
bool matchesTitleFilter(const QString& filterText, WindowTitleFilterEnum selection,
                        bool caseInsensitive, const QString& windowTitle);
