#pragma once

#include <QString>

namespace Platform {

// The crash and error reporting client's options, fixed when it starts.
struct CrashReporterOptions {
    // The client's own activity (reports written, sent, retried) goes to the log at info level.
    bool debug = false;
    // Where reports go: "https://PUBLIC_KEY@HOST/PROJECT_ID". Empty: reports stay in the outbox.
    QString dsn;
    QString releaseName;
    QString dist;
    QString environment;
    // The outbox folder; empty: $XDG_STATE_HOME/<bundle identifier>/crash-reports.
    QString outboxPath;

    // Accepted so that callers can state them; they have no effect here:
    // no application-hang watchdog, no database or file I/O tracing, no shared HTTP stack whose
    // failed requests could be captured, no system metric reports, no performance traces to
    // sample, and no asynchronous call stacks beyond the native stack trace.
    bool enableAppHangTracking = false;
    bool enableCoreDataTracing = false;
    bool enableCaptureFailedRequests = false;
    bool enableFileIOTracing = false;
    bool enableMetricKit = false;
    double tracesSampleRate = 0;
    bool enableAsyncStackTraces = false;
};

}  // namespace Platform
