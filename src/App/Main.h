#pragma once

#include <memory>

#include "App/AppState.h"
#include "App/AppUpdateManager.h"
#include "App/MainDelegate.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Log/Logger.h"
#include "Views/MainWindow.h"

// The application: its log, its life-cycle delegate, its shared state and its one main window.
// It wires the shell's layers together and so stands above all of them: only the program's
// entry and its tests include it.
class Main {
public:
    Main() : log_(Wexo::App::bundleIdentifier(), "Main") { log_.info("%s", Wexo::App::identity()); }

    MainDelegate& appDelegate() { return appDelegate_; }

    // The shared state, made when first asked for (which runs the What's New check).
    AppState& appState() { return AppState::shared(); }

    // The main window with its content and menu commands, wired to the update manager (the
    // shared one; tests pass their own, which must outlive the window).
    std::unique_ptr<MainWindow> body(AppUpdateManager& updates = AppUpdateManager::shared()) {
        auto window = std::make_unique<MainWindow>(appState());
        QObject::connect(window.get(), &MainWindow::contentFirstAppeared, [log = log_, &updates] {
            log.debug("Starting the updater");
            updates.updaterController().startUpdater();
        });
        QObject::connect(window.get(), &MainWindow::checkForUpdatesRequested,
                         [&updates] { updates.checkForUpdates(nullptr); });
        return window;
    }

private:
    Platform::Logger log_;
    MainDelegate appDelegate_;
};
