/*
 * Finds or launches the application behind a target through the platform workspace. ".focussed"
 * resolves to the frontmost application; any other id is matched against the running applications'
 * bundle identifiers, first match first. Launching resolves the identifier, asks the workspace
 * where the application is and opens it, then pauses, looks the application up again, activates it
 * and polls until it reports having finished launching.
 */
#include "Core/Entities/InteractionTargetLaunch.h"

#include <chrono>

#include "Core/Entities/InteractionTarget.h"
#include "Core/Services/MakeLogger.h"
#include "Core/Services/Pause.h"
#include "Platform/Clock/Clock.h"

namespace {

Platform::RunningApplicationRef firstRunningWithIdentifier(const QString& bundleIdentifier) {
    for (auto& application : Platform::workspace()->runningApplications())
        if (application->bundleIdentifier() == bundleIdentifier) return application;
    return nullptr;
}

}  // namespace

Platform::RunningApplicationRef runningApplicationForTarget(const QString& targetID) {
    if (targetID == InteractionTarget::focussedID)
        return Platform::workspace()->frontmostApplication();
    return firstRunningWithIdentifier(targetID);
}

Platform::RunningApplicationRef launchAndActivateTarget(const QString& targetID,
                                                        std::stop_token stop) {
    const auto workspace = Platform::workspace();
    const auto logger = makeLogger<InteractionTarget>();

    QString bundleIdentifier = targetID;
    if (targetID == InteractionTarget::focussedID) {
        const auto frontmost = workspace->frontmostApplication();
        const auto identifier = frontmost ? frontmost->bundleIdentifier() : std::nullopt;
        // A frontmost application without an identifier gives nothing, with no log line.
        if (!identifier) return nullptr;
        bundleIdentifier = *identifier;
    }

    const auto url = workspace->urlForApplication(bundleIdentifier);
    if (!url) {
        logger.error("Application with bundle identifier '%s' not found", bundleIdentifier);
        return nullptr;
    }
    if (const auto opened = workspace->openApplication(*url); !opened) {
        logger.error("Failed to launch application: %@", opened.error());
        return nullptr;
    }

    pause(0.2, stop);
    // The application is looked up only here; when it is not listed yet it stays null, and the
    // polls below run out and give nothing.
    const auto application = firstRunningWithIdentifier(bundleIdentifier);
    if (application) application->activate();

    // The waited time is summed in 0.2 steps and first exceeds 5.0 after the 25th poll.
    double waited = 0;
    // Checked before the first sleep, so an application that has already launched returns without
    // waiting.
    if (application && application->isFinishedLaunching()) return application;
    while (true) {
        Platform::clock()->sleepFor(std::chrono::milliseconds(200), stop);
        waited += 0.2;
        if (application && application->isFinishedLaunching()) return application;
        // The limit is checked after the launch check, so the last poll can still return a
        // launched application.
        if (waited > 5.0) break;
    }
    return application;
}
