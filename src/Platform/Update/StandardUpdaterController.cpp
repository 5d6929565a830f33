/*
 * Owns an Updater by value, handing it the host and both delegates and optionally starting it at
 * once. The shorter constructor uses UpdaterHost::current(); the other takes a host. The remaining
 * methods forward to the updater.
 */
#include "Platform/Update/StandardUpdaterController.h"

namespace Platform {

StandardUpdaterController::StandardUpdaterController(
    bool startingUpdater, UpdaterDelegate* updaterDelegate,
    UpdaterUserInterfaceDelegate* userDriverDelegate, QObject* parent)
    : StandardUpdaterController(startingUpdater, updaterDelegate, userDriverDelegate,
                                UpdaterHost::current(), parent) {}

StandardUpdaterController::StandardUpdaterController(
    bool startingUpdater, UpdaterDelegate* updaterDelegate,
    UpdaterUserInterfaceDelegate* userDriverDelegate, UpdaterHost host, QObject* parent)
    : QObject(parent), updater_(std::move(host), updaterDelegate, userDriverDelegate, {}, this) {
    // Started only once the updater is fully built.
    if (startingUpdater) updater_.startUpdater();
}

void StandardUpdaterController::startUpdater() {
    updater_.startUpdater();
}

// The sender is ignored.
void StandardUpdaterController::checkForUpdates(QObject*) {
    updater_.checkForUpdates();
}

}  // namespace Platform
