/*
 * Defines Get Windows and runs it. perform launches and activates the target app, reads its
 * AXWindows list and turns each window into a WindowEntity snapshot, then picks windows by
 * listSelection. The focused and main choices ignore every filter. The all and first choices pass
 * through the type, visibility and title filters from GetWindowsFilters, and first is then trimmed
 * to one window. The summary mirrors this by leaving the filter phrases out for focused and main.
 */
#include "Actions/Windows/GetWindows.h"

#include "Actions/Windows/GetWindowsFilters.h"
#include "Actions/Windows/WindowFilterParameters.h"
#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_ListWindows;
using List = Self::AppWindowsListSelection;

// Maps each of the four list choices to its stored identifier and its shown label, in enum order.
const Platform::AppEnumDefinition<List>& appEnumDefinition(Platform::TypeTag<List>) {
    static const Platform::AppEnumDefinition<List> definition{
        "Which windows to return",
        {
            {List::all, "all", "all windows"},
            {List::first, "first", "the first window"},
            {List::focused, "focused", "the focused window"},
            {List::main, "main", "the main window"},
        }};
    return definition;
}

// Built once on first use; listSelection defaults to all and every filter to noFiltering, matching
// the struct's defaults.
const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    using Summary = Platform::Summary<Self>;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_ListWindows",
        "Get Windows (β)",
        {
            parameter(&Self::it, "it", "App", "The app whose windows you're interested in.")
                .optionsProvider<AppInteractionTargetsProvider>(),
            parameter(&Self::listSelection, "listSelection", "Which window(s) to return",
                      "All windows: Returns all windows belonging to the app. When filtering is "
                      "applied, returns the list of filter results.\n\n"
                      "First window: Without filtering, this usually yields the frontmost window. "
                      "When filtering is applied, returns the first window that fulfils the "
                      "filter predicates.\n\n"
                      "Focused window: In macOS, the front window of an application is usually "
                      "the focused window, meaning it is the active window that receives user "
                      "input. However, there are some exceptions and edge cases where this might "
                      "not be true, such as when modal dialogs or alert windows are present.\n\n"
                      "Main window: Many applications designate one specific window their main "
                      "window.")
                .defaultValue(List::all),
            parameter(&Self::typeSelection, "typeSelection", "Filter by window type",
                      "Floating windows are windows like palettes, for example the media "
                      "information window in Preview. Only available when choosing \"all "
                      "windows\" or \"first window\".")
                .defaultValue(WindowTypeSelection::noFiltering),
            parameter(&Self::titleFilterSelection, "titleFilterSelection", "Filter by window title",
                      "Setting this to anything other than \"no\" enables filtering window by "
                      "their title. (Not available when choosing frontmost or main window.)")
                .defaultValue(WindowTitleFilterEnum::noFiltering),
            titleFilterStringParameter<Self>(),
            titleFilterCaseParameter<Self>(),
            parameter(&Self::visibilitySelection, "visibilitySelection", "Filter by visibility",
                      "Only available when choosing \"all windows\" or \"first window\".")
                .defaultValue(WindowVisibilitySelection::noFiltering),
        },
        [](const Self& action) {
            const Summary::Sentence sentence{"Get ", &Self::listSelection, " in ", &Self::it};
            // Focused and main never filter in perform, so their summary stops at the base
            // sentence.
            if (action.listSelection == List::focused || action.listSelection == List::main)
                return Summary(sentence);
            return windowFilterSummary(sentence, action);
        }};
    return definition;
}

std::vector<WindowEntity> Self::perform(std::stop_token stop) const {
    // Counted before the app is launched, so a run that then fails to activate the app still
    // counts.
    countActionRun();
    const auto application = launchAndActivateTarget(it.id, stop);
    // A target that can't be launched and activated throws appCouldNotBeActivated rather than
    // returning an empty list.
    if (!application) throw AxeError(AxeError::appCouldNotBeActivated);
    const auto app = AxeApp::make(application);
    // An unreadable AXWindows attribute becomes an empty list, so the action then returns no
    // windows instead of failing.
    const auto elements = copyElementArrayAttribute(app->element(), "AXWindows")
                              .value_or(std::vector<Platform::AXElement>());
    std::vector<WindowEntity> entries;
    // Windows whose snapshot can't be made are skipped, so entries may be shorter than elements.
    for (const auto& window : axeWindowsFromElements(elements, app))
        if (auto snapshot = WindowEntity::fromWindow(*window)) entries.push_back(*snapshot);

    std::vector<WindowEntity> result;
    switch (listSelection) {
        // focusedWindows asks each live window whether it is focused; the result may hold zero,
        // one or several windows.
        case List::focused:
            result = focusedWindows(entries, stop);
            break;
        case List::main:
            // Main windows are picked by the snapshot's isMainWindow, and the filters are not
            // applied.
            std::ranges::copy_if(entries, std::back_inserter(result), &WindowEntity::isMainWindow);
            break;
        case List::all:
        case List::first:
            // The filters run in the order type, visibility, title. windowsMatchingVisibility
            // keeps every window when visibility is noFiltering, even one whose live window is
            // gone.
            result = windowsMatchingTitle(
                windowsMatchingVisibility(windowsMatchingType(entries, typeSelection),
                                          visibilitySelection, stop),
                titleFilterSelection, title, isTitleFilterCaseInsensitive, stop);
            // first keeps the first window that survived the filters: three matches shrink to one,
            // and no match stays empty.
            if (listSelection == List::first && result.size() > 1) result.resize(1);
            break;
    }
    logReturnedWindows<Self>(result);
    return result;
}
