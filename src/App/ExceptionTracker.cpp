/*
 * Starts the crash-reporting client on the first call of shared(), which hands configure to the
 * client as its options callback. It also sends one launch message per new version by comparing,
 * then updating, the stored last launched version.
 */
#include "App/ExceptionTracker.h"

#include "App/BuildSettings.h"
#include "App/CurrentBuild.h"
#include "App/DefaultsKeys.h"
#include "Core/Services/WexoApp.h"
#include "Platform/CrashReporting/CrashReporter.h"
#include "Platform/Defaults/Defaults.h"

ExceptionTracker& ExceptionTracker::shared() {
    // Made with new and never deleted, so the instance outlives static destruction; the
    // function-local static makes the construction, and so the client start, happen once.
    static ExceptionTracker* instance = new ExceptionTracker;
    return *instance;
}

ExceptionTracker::ExceptionTracker() {
    // There is no application class to request for uncaught exceptions here: the client's
    // own handlers cover them once it has started.
    Platform::CrashReporter::start(&ExceptionTracker::configure);
}

void ExceptionTracker::configure(Platform::CrashReporterOptions& options) {
    options.debug = false;
    options.dist = Wexo::App::build();
    options.dsn = BuildSettings::crashReportEndpoint;
    options.enableAppHangTracking = false;
    options.enableCoreDataTracing = false;
    options.enableCaptureFailedRequests = true;
    options.enableFileIOTracing = false;
    options.enableMetricKit = true;
    options.environment = Wexo::App::printedName(Wexo::App::currentBuild);
    options.releaseName = Wexo::App::version();
    // A rate of 1.0 samples every trace.
    options.tracesSampleRate = 1.0;
    options.enableAsyncStackTraces = true;
}

void ExceptionTracker::reportLaunchIfNewVersion() {
    auto& defaults = Platform::Defaults::standard();
    // The comparison uses the full version text, while the message names only the short version.
    if (defaults.get(Wexo::Keys::lastLaunchedVersion) == Wexo::App::version()) return;
    Platform::captureMessage("Launch " + Wexo::App::shortVersion());
    // Stored only after the message is captured, so the next launch of the same version returns
    // early above.
    defaults.set(Wexo::Keys::lastLaunchedVersion, Wexo::App::version());
}
