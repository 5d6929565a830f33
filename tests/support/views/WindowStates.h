#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "App/AppState.h"
#include "Platform/Update/Appcast.h"

// The application shell's windows in the states that tests and render-views look at.
namespace TestSupport {

// The main window on one tab, with the permission test passed or not.
std::unique_ptr<QWidget> mainWindow(AppState& state, RootViewTab tab, bool granted);

// The onboarding, shown, at one step, with the permission test passed or not.
std::unique_ptr<QWidget> onboardingStep(int stepNo, bool granted);

// The updater's window for the running `currentVersion`: `update` with its notes, or, without one,
// word that all is up to date.
std::unique_ptr<QWidget> updateDialog(const QString& currentVersion,
                                      const std::optional<Platform::AppcastItem>& update);

}  // namespace TestSupport
