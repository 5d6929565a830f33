/*
 * Checks how the exception tracker configures and starts the crash-reporting client, and how the
 * main delegate reports each build's first launch and logs shutdown. Launch reports are read back
 * from the client's outbox of envelope files, so tests compare the outbox before and after each
 * launch. Launch state lives in the standard Defaults under the last launched version key.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "App/BuildSettings.h"
#include "App/DefaultsKeys.h"
#include "App/ExceptionTracker.h"
#include "App/MainDelegate.h"
#include "Core/Services/WexoApp.h"
#include "Platform/CrashReporting/CrashReporter.h"
#include "Platform/CrashReporting/Envelope.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Log/LogCapture.h"

namespace {

using Platform::LogLevel;

// The messages of the reports waiting in the process's outbox, oldest first.
QStringList outboxMessages() {
    // Returns an empty list when no shared client exists yet. It skips envelopes that cannot be
    // opened or parsed, or that have no items, and takes the "message" field of each envelope's
    // first item.
    QStringList messages;
    Platform::CrashReporter* client = Platform::CrashReporter::shared();
    if (!client) return messages;
    for (const QString& path : client->outbox().pendingEnvelopes()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const auto envelope = Platform::Envelope::parse(file.readAll());
        if (!envelope || envelope->items.empty()) continue;
        messages << QJsonDocument::fromJson(envelope->items[0].payload)
                        .object()
                        .value("message")
                        .toString();
    }
    return messages;
}

TEST(ExceptionTrackerTest, StartsTheClientWithTheBuildsOptions) {
    Platform::CrashReporterOptions options;
    // configure only fills the options from build settings; the shared client is started
    // separately by ExceptionTracker::shared below.
    ExceptionTracker::configure(options);
    EXPECT_FALSE(options.debug);
    EXPECT_EQ(options.dist, Wexo::App::build());
    EXPECT_EQ(options.dsn, BuildSettings::crashReportEndpoint);
    EXPECT_EQ(options.environment, "Beta");
    EXPECT_EQ(options.releaseName, Wexo::App::version());
    EXPECT_FALSE(options.enableAppHangTracking);
    EXPECT_FALSE(options.enableCoreDataTracing);
    EXPECT_TRUE(options.enableCaptureFailedRequests);
    EXPECT_FALSE(options.enableFileIOTracing);
    EXPECT_TRUE(options.enableMetricKit);
    EXPECT_EQ(options.tracesSampleRate, 1.0);
    EXPECT_TRUE(options.enableAsyncStackTraces);

    ExceptionTracker::shared();
    ASSERT_NE(Platform::CrashReporter::shared(), nullptr);
    EXPECT_EQ(Platform::CrashReporter::shared()->options().environment, "Beta");
    EXPECT_EQ(Platform::CrashReporter::shared()->options().releaseName, Wexo::App::version());
}

TEST(ExceptionTrackerTest, ReportsTheFirstLaunchOfEachBuildOnce) {
    auto& defaults = Platform::Defaults::standard();
    // Clearing the stored version makes the next launch count as the first for this build.
    defaults.set(Wexo::Keys::lastLaunchedVersion, QString());
    MainDelegate delegate;
    // The outbox may already hold reports from earlier tests in this process, so only the added
    // messages are compared.
    const QStringList before = outboxMessages();
    const QString launch = "Launch " + Wexo::App::shortVersion();

    delegate.applicationDidFinishLaunching();  // first launch on this account
    EXPECT_EQ(defaults.get(Wexo::Keys::lastLaunchedVersion), Wexo::App::version());
    EXPECT_EQ(outboxMessages(), before + QStringList{launch});

    delegate.applicationDidFinishLaunching();  // the same build again: nothing
    EXPECT_EQ(outboxMessages(), before + QStringList{launch});

    // A new build with the same short version reports again, with the same text.
    defaults.set(Wexo::Keys::lastLaunchedVersion, Wexo::App::shortVersion() + " (1)");
    // The stored version differs from the running one, so a second report with the same
    // short-version text is queued and the stored version is updated.
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(outboxMessages(), before + (QStringList{launch, launch}));
    EXPECT_EQ(defaults.get(Wexo::Keys::lastLaunchedVersion), Wexo::App::version());
}

TEST(MainDelegateTest, SaysGoodbyeAtTheEndAndNothingElse) {
    Platform::LogCapture log;
    MainDelegate delegate;
    delegate.applicationWillTerminate();
    EXPECT_EQ(log.messages(LogLevel::debug, "MainDelegate"), std::vector<QString>{"Shutting down"});
    // Terminating writes exactly one log entry in all, not just one at debug level.
    EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
