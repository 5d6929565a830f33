/*
 * Runs the launch-time crash-reporting steps and logs shutdown; Main calls these from a zero-delay
 * timer and from aboutToQuit.
 */
#include "App/MainDelegate.h"

#include "App/ExceptionTracker.h"
#include "Core/Services/MakeLogger.h"

MainDelegate::MainDelegate(QObject* parent) : QObject(parent) {}

Platform::Logger MainDelegate::log() const {
    return makeLogger<MainDelegate>();
}

void MainDelegate::applicationDidFinishLaunching() {
    // Called first so the client is started before the launch message is captured.
    ExceptionTracker::shared();
    ExceptionTracker::reportLaunchIfNewVersion();
}

void MainDelegate::applicationWillTerminate() {
    log().debug("Shutting down");
}
