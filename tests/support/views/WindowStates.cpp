/*
 * Builds the shell's windows in set states for tests. Each builder that takes `granted` writes the
 * permission flag to the standard defaults before it creates its widget. The caller owns every
 * returned widget.
 */
#include "support/views/WindowStates.h"

#include <QApplication>

#include "App/DefaultsKeys.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Update/UI/UpdateDialog.h"
#include "Views/MainWindow.h"
#include "Views/OnboardingFlow.h"
#include "Views/OnboardingView.h"

namespace TestSupport {

namespace {

void setGranted(bool granted) {
    Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, granted);
}

}  // namespace

std::unique_ptr<QWidget> mainWindow(AppState& state, RootViewTab tab, bool granted) {
    setGranted(granted);
    // The tab is chosen before the window is built from the state.
    state.setSelectedView(tab);
    return std::make_unique<MainWindow>(state);
}

std::unique_ptr<QWidget> onboardingStep(int stepNo, bool granted) {
    setGranted(granted);
    auto view = std::make_unique<OnboardingView>();
    view->show();
    // Steps count from 1, so stepNo 1 or less leaves the first step. Events are processed after
    // each move so the view follows it before the next one.
    for (int step = 1; step < stepNo; ++step) {
        view->flow().goToNextStep();
        QApplication::processEvents();
    }
    return view;
}

std::unique_ptr<QWidget> updateDialog(const QString& currentVersion,
                                      const std::optional<Platform::AppcastItem>& update) {
    auto dialog = std::make_unique<Platform::UpdateDialog>("Trevalk", currentVersion);
    // With an update its details are shown, otherwise the up-to-date message.
    if (update)
        dialog->showUpdate(*update);
    else
        dialog->showUpToDate();
    return dialog;
}

}  // namespace TestSupport
