#pragma once

#include <QObject>

#include "Platform/CrashReporting/CrashReporterOptions.h"

// Starts crash and error reporting once for the process, and reports the first launch of each
// new version.
class ExceptionTracker : public QObject {
    Q_OBJECT
public:
    // Made on first use; making it starts the reporting client.
    static ExceptionTracker& shared();

    // The client's options: no debug output, the build as distribution, the build's endpoint,
    // the build kind ("Beta") as environment and the version text as release name.
    static void configure(Platform::CrashReporterOptions& options);

    // Sends "Launch " and the short version when the stored last launched version differs
    // from this build's version, then stores this build's version.
    static void reportLaunchIfNewVersion();

private:
    ExceptionTracker();
};
