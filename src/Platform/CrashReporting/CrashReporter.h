#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "Platform/CrashReporting/CrashReporterOptions.h"
#include "Platform/CrashReporting/ReportEvent.h"
#include "Platform/CrashReporting/ReportOutbox.h"
#include "Platform/CrashReporting/ReportSender.h"
#include "Platform/Log/ErrorCapture.h"

namespace Platform {

// The crash and error reporting client. Reports (messages, errors, and crashes recorded by the
// crash handler in an earlier run) go into the outbox as envelopes; with an endpoint they are
// sent from there on a background thread, without one they stay. Capturing works from any thread.
//
// A program starts one client for the process with start(); tests make their own instances,
// which install no process-wide handlers.
class CrashReporter {
public:
    // Prepares the outbox, turns crash files left by an earlier run into reports, and starts
    // sending what is pending when an endpoint is configured.
    explicit CrashReporter(CrashReporterOptions options);
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    const CrashReporterOptions& options() const { return options_; }
    const ReportOutbox& outbox() const { return outbox_; }
    // Nothing when no (valid) endpoint is configured.
    ReportSender* sender() const { return sender_.get(); }

    // Each returns the new report's event identifier, or an empty text when it was not stored.
    QString captureMessage(const QString& message);
    QString captureError(const CapturedError& error);

    // Starts the process's client once with the options the closure fills: it installs the
    // crash handlers (fatal signals and std::terminate, which also covers uncaught exceptions;
    // there is no application class to request for them on this platform) and makes it the
    // receiver of Platform::captureError. Later calls change nothing.
    static void start(const std::function<void(CrashReporterOptions&)>& configure);
    // The process's client; nothing before start.
    static CrashReporter* shared();

private:
    QString store(const QJsonObject& event);
    void collectCrashFiles();
    ReportRelease release() const;

    CrashReporterOptions options_;
    ReportOutbox outbox_;
    std::unique_ptr<ReportSender> sender_;
};

// Sends a short message through the process's client; dropped before it started.
void captureMessage(const QString& message);

}  // namespace Platform
