/*
 * Defines Filter List of Windows and runs it. perform passes the given snapshots through the type
 * filter, then the visibility filter, then the title filter. For the first choice it then keeps at
 * most one window. No application is launched: only the snapshots supplied in windows are
 * examined, with visibility read from each window's live element.
 */
#include "Actions/Windows/FilterListOfWindows.h"

#include "Actions/Windows/GetWindowsFilters.h"
#include "Actions/Windows/WindowFilterParameters.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_FilterWindowsList;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    using Summary = Platform::Summary<Self>;
    // Built once and reused. The summary starts from the source list and the all/first choice, and
    // windowFilterSummary adds the filter phrases.
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_FilterWindowsList",
        "Filter List of Windows (β)",
        {
            parameter(&Self::windows, "windows", "Windows References",
                      "The list of windows to be filtered."),
            parameter(&Self::listSelection, "listSelection", "Which window",
                      "Should the action returns all windows or just the first one from the "
                      "list?\n\n"
                      "If filtering is applied, the selection all/first will be made on the list "
                      "of windows that made it through the filter.")
                .defaultValue(WindowListSelection::all),
            parameter(&Self::typeSelection, "typeSelection", "Filter by window type")
                .defaultValue(WindowTypeSelection::noFiltering),
            parameter(&Self::titleFilterSelection, "titleFilterSelection", "Filter by window title",
                      "Setting this to anything other than \"no\" enables filtering window by "
                      "their title.")
                .defaultValue(WindowTitleFilterEnum::noFiltering),
            titleFilterStringParameter<Self>(),
            titleFilterCaseParameter<Self>(),
            parameter(&Self::visibilitySelection, "visibilitySelection", "Filter by visibility")
                .defaultValue(WindowVisibilitySelection::noFiltering),
        },
        [](const Self& action) {
            const Summary::Sentence sentence{"From the list ", &Self::windows, ", get ",
                                             &Self::listSelection};
            return windowFilterSummary(sentence, action);
        }};
    return definition;
}

std::vector<WindowEntity> Self::perform(std::stop_token stop) const {
    // The run is counted before filtering, so it counts even when nothing is kept.
    countActionRun();
    // filterByVisibility keeps only windows whose live window can still be found, so a window that
    // no longer exists is dropped here whatever visibilitySelection is.
    std::vector<WindowEntity> result = windowsMatchingTitle(
        filterByVisibility(windowsMatchingType(windows, typeSelection), visibilitySelection, stop),
        titleFilterSelection, title, isTitleFilterCaseInsensitive, stop);
    // first trims after filtering, so it keeps the first window that passed every filter; an empty
    // result stays empty.
    if (listSelection == WindowListSelection::first && result.size() > 1) result.resize(1);
    logReturnedWindows<Self>(result);
    return result;
}
