#pragma once

#include <QObject>
#include <memory>

#include "Platform/Update/Updater.h"

namespace Platform {

// An updater with the standard user interface (the dialog a windowed program installs), ready to
// be started.
class StandardUpdaterController : public QObject {
    Q_OBJECT
public:
    // With startingUpdater false the updater waits for startUpdater().
    StandardUpdaterController(bool startingUpdater, UpdaterDelegate* updaterDelegate,
                              UpdaterUserInterfaceDelegate* userDriverDelegate,
                              QObject* parent = nullptr);
    // The same with the running program's host information replaced, for tests.
    StandardUpdaterController(bool startingUpdater, UpdaterDelegate* updaterDelegate,
                              UpdaterUserInterfaceDelegate* userDriverDelegate, UpdaterHost host,
                              QObject* parent = nullptr);

    Updater& updater() { return updater_; }

    // Starts the scheduled checks; a second call does nothing.
    virtual void startUpdater();
    // A check the user asked for. The sender (a menu item, a button, or nothing) only says where
    // the request came from; it changes nothing here.
    virtual void checkForUpdates(QObject* sender);

private:
    Updater updater_;
};

}  // namespace Platform
