#pragma once

// What Get Windows and Filter List of Windows share about their filters: the title filter's
// string and case rows, the summary's further parameters, and the debug log of the result.

#include <vector>

#include "Actions/Windows/GetWindowsEnums.h"
#include "Core/Entities/WindowEntity.h"
#include "Core/Services/MakeLogger.h"
#include "Platform/Intents/IntentDefinition.h"

// The "title" row: the text the title filter compares with.
template <class Self>
auto titleFilterStringParameter() {
    return Platform::parameter(&Self::title, "title", "Title filter string",
                               "Filter the results by this title string as specified by the "
                               "'Filter by window title' parameter. (Only available when "
                               "filtering by window title is enabled.)")
        .defaultValue("");
}

// The "isTitleFilterCaseInsensitive" row.
template <class Self>
auto titleFilterCaseParameter() {
    return Platform::parameter(&Self::isTitleFilterCaseInsensitive, "isTitleFilterCaseInsensitive",
                               "Case-insensitive filtering",
                               "Enable if lowercase and uppercase shouldn't make a difference. "
                               "(Only available when filtering by window title is enabled.)")
        .defaultValue(false);
}

// The sentence with the filters under it; the title string and its case switch only while a
// title filter is chosen.
template <class Self>
Platform::Summary<Self> windowFilterSummary(typename Platform::Summary<Self>::Sentence sentence,
                                            const Self& action) {
    if (action.titleFilterSelection == WindowTitleFilterEnum::noFiltering)
        return Platform::Summary<Self>(
            std::move(sentence),
            {&Self::typeSelection, &Self::visibilitySelection, &Self::titleFilterSelection});
    return Platform::Summary<Self>(
        std::move(sentence),
        {&Self::typeSelection, &Self::visibilitySelection, &Self::titleFilterSelection,
         &Self::title, &Self::isTitleFilterCaseInsensitive});
}

// Each returned snapshot in Self's debug log, when debug logging is on.
template <class Self>
void logReturnedWindows(const std::vector<WindowEntity>& result) {
    if (!Platform::Logger::isDebugEnabled()) return;
    const auto logger = makeLogger<Self>();
    for (const WindowEntity& entry : result) logger.debug("%s", entry.descriptionText());
}
