/*
 * Ties the reporting client together. The constructor prepares the outbox and turns crash files
 * from earlier runs into stored envelopes. Given a valid endpoint, it also creates a sender and
 * sends what is pending. Captured messages and errors become events that store puts in the outbox
 * and hands to the sender. start builds the single process-wide client once, installs the crash
 * handlers on its outbox folder, and routes captured errors to it.
 */
#include "Platform/CrashReporting/CrashReporter.h"

#include <QFile>
#include <atomic>
#include <mutex>

#include "Platform/Bundle/Bundle.h"
#include "Platform/CrashReporting/CrashHandler.h"
#include "Platform/CrashReporting/CrashReportingLog.h"
#include "Platform/CrashReporting/ReportClaim.h"

namespace Platform {

namespace {

// Set once by start and never cleared, so shared() reads it without a lock from any thread.
std::atomic<CrashReporter*> process{nullptr};

QString clientName() {
    return "trevalk-reporter/" +
           Bundle::main().stringForInfoKey("CFBundleShortVersionString").value_or("0");
}

}  // namespace

CrashReporter::CrashReporter(CrashReporterOptions options)
    : options_(std::move(options)),
      outbox_(options_.outboxPath.isEmpty() ? ReportOutbox::defaultPath() : options_.outboxPath) {
    // If the outbox cannot be prepared, the client has no sender and no crash files are collected.
    if (!outbox_.prepare()) return;
    collectCrashFiles();
    // An empty or whitespace-only address keeps everything local. Crash files were still collected
    // above.
    if (options_.dsn.trimmed().isEmpty()) {
        if (options_.debug)
            crashReportingLog().info("No report endpoint is set; reports stay in %s",
                                     outbox_.path());
        return;
    }
    const auto endpoint = ReportEndpoint::parse(options_.dsn);
    if (!endpoint) {
        // The address carries the key: say what is wrong, never what it is.
        crashReportingLog().error("Reports are not sent: %s; they stay in %s", endpoint.error(),
                                  outbox_.path());
        return;
    }
    sender_ = std::make_unique<ReportSender>(*endpoint, outbox_, clientName(), options_.debug);
    sender_->sendPending();
}

CrashReporter::~CrashReporter() = default;

ReportRelease CrashReporter::release() const {
    return {options_.releaseName, options_.dist, options_.environment};
}

QString CrashReporter::captureMessage(const QString& message) {
    return store(messageEvent(message, release(), QDateTime::currentDateTimeUtc()));
}

QString CrashReporter::captureError(const CapturedError& error) {
    return store(errorEvent(error, currentStack(), release(), QDateTime::currentDateTimeUtc()));
}

QString CrashReporter::store(const QJsonObject& event) {
    const Envelope envelope = Envelope::forEvent(event, QDateTime::currentDateTimeUtc());
    // If the outbox refuses the envelope, the caller gets an empty identifier and no send is
    // started.
    if (!outbox_.add(envelope)) return {};
    if (options_.debug) crashReportingLog().info("Stored report %s", envelope.eventId());
    // Each stored report starts a send of everything pending, not only this one.
    if (sender_) sender_->sendPending();
    return envelope.eventId();
}

void CrashReporter::collectCrashFiles() {
    for (const QString& file : outbox_.pendingCrashFiles()) {
        // Held until the crash file is gone, so that a process starting beside this one does
        // not report the same crash again.
        const auto claim = ReportClaim::take(file);
        // No claim means another process holds this file or has already finished it, so it is
        // skipped.
        if (!claim) continue;
        const auto record = readCrashFile(file);
        if (!record) {
            crashReportingLog().error("Crash file %s is unreadable; it is set aside", file);
            ReportOutbox::setAside(file);
            continue;
        }
        const Envelope envelope =
            Envelope::forEvent(crashEvent(*record), QDateTime::currentDateTimeUtc());
        if (!outbox_.add(envelope)) continue;  // the crash file stays for the next start
        crashReportingLog().info("Recorded a crash of release %s (%s) as report %s",
                                 record->release.releaseName, record->cause, envelope.eventId());
        // The file is removed only after its envelope is stored and while the claim is still held,
        // so no other process reports it twice.
        QFile::remove(file);
    }
}

void CrashReporter::start(const std::function<void(CrashReporterOptions&)>& configure) {
    static std::once_flag once;
    bool first = false;
    // call_once makes concurrent first calls wait while only one runs configure. first tells the
    // later callers apart for the debug line.
    std::call_once(once, [&] {
        first = true;
        CrashReporterOptions options;
        if (configure) configure(options);
        // Kept until the process ends: nothing is flushed at exit.
        auto* reporter = new CrashReporter(std::move(options));
        // The handlers are installed even without an endpoint, so crashes still reach the outbox
        // folder. If the folder cannot be opened, this is logged and the client still becomes
        // shared.
        if (!installCrashHandlers(reporter->outbox().path(), reporter->release()))
            crashReportingLog().error(
                "Crashes are not recorded: the report folder %s cannot be opened",
                reporter->outbox().path());
        process = reporter;
        // The closure looks the client up at each call and drops the error if there is none.
        setErrorCapture([](const CapturedError& error) {
            if (CrashReporter* client = shared()) client->captureError(error);
        });
    });
    if (!first) crashReportingLog().debug("The crash reporter was already started");
}

CrashReporter* CrashReporter::shared() {
    return process.load();
}

void captureMessage(const QString& message) {
    if (CrashReporter* client = CrashReporter::shared()) client->captureMessage(message);
}

}  // namespace Platform
