/*
 * Defines Click Button's parameter table and summary, and performs the click through the
 * accessibility layer. perform checks the title, counts the run, launches and activates the target
 * app, and picks its focused window, or else its main one. It searches that window for the button
 * by full or partial title, presses it and pauses. A button that isn't found either throws the
 * search's error or yields no value, as errorHandlingSelection says.
 */
#include "Actions/Menus/ClickButton.h"

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeButton.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Services/Pause.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_ClickButton;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_ClickButton",
        "Click Button (β)",
        {
            parameter(&Self::it, "it", "Target app",
                      "Selecting \"frontmost app\" will try to find the button in the app "
                      "currently in the foreground (default).\n\nSelect a specific app will try "
                      "to find it in that one app.")
                .optionsProvider<AppInteractionTargetsProvider>(),
            parameter(&Self::title, "title", "Button title",
                      "The title (or a part) of the button."),
            parameter(&Self::titlingSelection, "titlingSelection", "Title selection",
                      "Select whether to look up the button by title or partial title.")
                .defaultValue(TitleMatchingSelection::title),
            parameter(&Self::postActionDelay, "postActionDelay", "Pause after clicking",
                      "This adds a short pause after clicking the button.")
                .defaultValue(PostActionDelay::none),
            parameter(&Self::errorHandlingSelection, "errorHandlingSelection",
                      "If button can't be found",
                      errorHandlingDescription("the specified button", "it returns a `YES` value."))
                .defaultValue(ErrorHandlingSelection::raiseError),
        },
        Platform::Summary<Self>({"In ", &Self::it, ", click button whose ", &Self::titlingSelection,
                                 " is ", &Self::title},
                                {&Self::postActionDelay, &Self::errorHandlingSelection})};
    return definition;
}

std::optional<bool> Self::perform(std::stop_token stop) const {
    // The trimmed title only decides whether there is one; the search uses it as given.
    if (title.trimmed().isEmpty()) throw Platform::needsValueError(&Self::title);
    countActionRun();
    // An empty result means the app could not be activated; nothing further is tried.
    const auto running = launchAndActivateTarget(it.id, stop);
    if (!running) throw AxeError(AxeError::appCouldNotBeActivated);
    const auto app = AxeApp::make(running);
    // The focused window is asked first; the main window only when there is no focused one.
    auto window = app->windowForAttribute(QStringLiteral("AXFocusedWindow"));
    if (!window) window = app->windowForAttribute(QStringLiteral("AXMainWindow"));
    if (!window) throw AxeError(AxeError::windowNotFound);

    // partial is true only for partialTitle; the plain title mode needs a full match.
    const bool partial = titlingSelection == TitleMatchingSelection::partialTitle;
    const auto button = window->findButton(title, partial, false, stop);
    if (!button) {
        // The search's own error is thrown; with the other choice nothing is pressed and no value
        // comes back.
        if (errorHandlingSelection == ErrorHandlingSelection::raiseError) throw button.error();
        return std::nullopt;
    }
    // The press's outcome is not checked; reaching the next line counts as a click.
    Platform::axPerformAction((*button)->element(), QStringLiteral("AXPress"));
    // The pause honours stop, so a stopped run can end it early.
    pause(doubleValue(postActionDelay), stop);
    // true only after a press; every failure path above throws or returns no value.
    return true;
}
