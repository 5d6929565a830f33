// Resolving targets to running applications, and launch-and-activate on the manual clock.

#include <gtest/gtest.h>

#include <chrono>

#include "Core/Entities/InteractionTargetLaunch.h"
#include "Platform/Log/LogCapture.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using Platform::RunningApplicationRef;
using std::chrono::milliseconds;

// %1 is spliced into the JSON as it stands, so it is either null or a bare pid. Two Mail copies
// share one identifier (pids 512 and 600). Notes finishes launching after 1 s, while Slow is still
// launching after every poll. Ghost is hidden by the wrapper below, and opening Broken fails. "No
// URL" runs without a bundle path, and Anonymous has no identifier.
const char* kDesktop = R"json({
  "frontmost": %1,
  "applications": [
    {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
     "bundlePath": "/Applications/Mail.app"},
    {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 600,
     "bundlePath": "/Applications/Mail Copy.app"},
    {"bundleIdentifier": "com.example.notes", "name": "Notes", "pid": 700, "launchSeconds": 1,
     "bundlePath": "/Applications/Notes.app"},
    {"bundleIdentifier": "com.example.slow", "name": "Slow", "pid": 710, "launchSeconds": null,
     "bundlePath": "/Applications/Slow.app"},
    {"bundleIdentifier": "com.example.ghost", "name": "Ghost", "pid": 720,
     "bundlePath": "/Applications/Ghost.app"},
    {"bundleIdentifier": "com.example.broken", "name": "Broken", "openFails": true,
     "bundlePath": "/Applications/Broken.app"},
    {"bundleIdentifier": "com.example.nourl", "name": "No URL", "running": true, "pid": 730},
    {"name": "Anonymous", "running": true, "pid": 740}
  ]})json";

// The desktop's workspace, except that the ghost never shows among the running applications.
class GhostHidingWorkspace : public Platform::Workspace {
public:
    // Forwards every call to the loaded desktop's workspace except runningApplications.
    explicit GhostHidingWorkspace(std::shared_ptr<Platform::Workspace> inner)
        : inner_(std::move(inner)) {}
    // Ghost is dropped after the inner list is built, so opening it succeeds but polling never
    // finds it among the running applications.
    std::vector<RunningApplicationRef> runningApplications() override {
        auto apps = inner_->runningApplications();
        std::erase_if(apps, [](const RunningApplicationRef& app) {
            return app->bundleIdentifier() == "com.example.ghost";
        });
        return apps;
    }
    RunningApplicationRef frontmostApplication() override { return inner_->frontmostApplication(); }
    std::optional<QString> urlForApplication(const QString& id) override {
        return inner_->urlForApplication(id);
    }
    std::expected<RunningApplicationRef, QString> openApplication(const QString& url) override {
        return inner_->openApplication(url);
    }
    QString applicationsRoot() override { return inner_->applicationsRoot(); }

private:
    std::shared_ptr<Platform::Workspace> inner_;
};

class TargetLaunch : public TestSupport::SimulatedDesktopFixture {
protected:
    // Each call loads the desktop afresh and wraps its new workspace, so a test can reload it with
    // another frontmost application.
    void load(const QString& frontmost = "null") {
        loadDesktop(QString(kDesktop).arg(frontmost));
        Platform::setWorkspace(std::make_shared<GhostHidingWorkspace>(Platform::workspace()));
    }
    // The expected record of sleeps: count pauses of 200 ms each.
    std::vector<milliseconds> sleeps(std::size_t count) const {
        return std::vector<milliseconds>(count, milliseconds(200));
    }
    // Converts the manual clock's recorded sleeps to milliseconds so they compare equal to the
    // expected ones.
    std::vector<milliseconds> recordedSleeps() const {
        std::vector<milliseconds> result;
        for (auto sleep : clock().sleeps())
            result.push_back(std::chrono::duration_cast<milliseconds>(sleep));
        return result;
    }
    std::vector<QString> errors() const {
        return capture.messages(Platform::LogLevel::error, "InteractionTarget");
    }
    // 0 stands for no application, so each expectation compares a single number.
    static pid_t pidOf(const RunningApplicationRef& app) {
        return app ? app->processIdentifier() : 0;
    }

    Platform::LogCapture capture;
};

// Lookups only read the running list: the first match by identifier wins, ".systemwide" never
// resolves, and ".focussed" resolves to the frontmost pid.
TEST_F(TargetLaunch, RunningApplicationForTarget) {
    load();
    EXPECT_EQ(pidOf(runningApplicationForTarget("com.example.mail")), 512);  // the first of two
    EXPECT_EQ(pidOf(runningApplicationForTarget("com.example.notes")), 0);   // not running
    EXPECT_EQ(pidOf(runningApplicationForTarget("com.example.unknown")), 0);
    EXPECT_EQ(pidOf(runningApplicationForTarget(".systemwide")), 0);
    EXPECT_EQ(pidOf(runningApplicationForTarget(".focussed")), 0);  // nothing frontmost
    load("600");
    EXPECT_EQ(pidOf(runningApplicationForTarget(".focussed")), 600);
    // Nothing was launched or activated.
    EXPECT_TRUE(journal().isEmpty());
}

// Even an application that is already running is opened once and gets one 200 ms pause before it
// is activated.
TEST_F(TargetLaunch, ARunningApplicationIsActivatedAfterTheFirstPause) {
    load();
    const auto app = launchAndActivateTarget("com.example.mail");
    EXPECT_EQ(pidOf(app), 512);
    EXPECT_EQ(recordedSleeps(), sleeps(1));
    EXPECT_EQ(lastEvent("activate")["bundleIdentifier"], "com.example.mail");
    EXPECT_EQ(events("open").size(), 1);
    EXPECT_TRUE(errors().empty());
}

// Notes takes 1 s to finish launching, so one pause plus four polls of 200 ms each reaches it.
TEST_F(TargetLaunch, ALaunchingApplicationIsPolledUntilItHasFinished) {
    load();
    const auto app = launchAndActivateTarget("com.example.notes");
    ASSERT_EQ(pidOf(app), 700);
    EXPECT_TRUE(app->isFinishedLaunching());
    // The pause, then polls at 0.4, 0.6, 0.8 and 1.0 s; it finished at 1.0 s.
    EXPECT_EQ(recordedSleeps(), sleeps(5));
    EXPECT_EQ(events("launched").size(), 1);
}

// One pause plus 25 polls, at 200 ms each, makes 26 × 200 = 5200 ms. The application is then
// returned and activated although it is still launching.
TEST_F(TargetLaunch, AnApplicationStillLaunchingAfterThePollsIsReturned) {
    load();
    const auto app = launchAndActivateTarget("com.example.slow");
    ASSERT_EQ(pidOf(app), 710);
    EXPECT_FALSE(app->isFinishedLaunching());
    EXPECT_EQ(recordedSleeps(), sleeps(1 + 25));
    EXPECT_EQ(clock().now(), milliseconds(5200));
    EXPECT_EQ(lastEvent("activate")["bundleIdentifier"], "com.example.slow");
}

// Ghost opens but never shows as running, so after the same 26 sleeps the call returns null, and
// without logging an error.
TEST_F(TargetLaunch, AnApplicationThatNeverAppearsGivesNothingAfterThePolls) {
    load();
    EXPECT_EQ(launchAndActivateTarget("com.example.ghost"), nullptr);
    EXPECT_EQ(recordedSleeps(), sleeps(1 + 25));
    EXPECT_TRUE(errors().empty());
}

// Each case fails before any waiting starts: one error is logged and nothing is slept or
// activated. A fresh capture per round keeps each case's messages apart.
TEST_F(TargetLaunch, FailuresBeforeTheWaitAreLogged) {
    const std::pair<const char*, const char*> cases[] = {
        {".systemwide", "Application with bundle identifier '.systemwide' not found"},
        {"com.example.unknown",
         "Application with bundle identifier 'com.example.unknown' not found"},
        // Running, but without a location it cannot be opened.
        {"com.example.nourl", "Application with bundle identifier 'com.example.nourl' not found"},
        {"com.example.broken",
         "Failed to launch application: The application \"Broken\" could not be launched."},
    };
    for (const auto& [target, message] : cases) {
        load();
        Platform::LogCapture own;
        EXPECT_EQ(launchAndActivateTarget(target), nullptr) << target;
        EXPECT_EQ(own.messages(Platform::LogLevel::error, "InteractionTarget"),
                  std::vector<QString>{message});
        EXPECT_TRUE(recordedSleeps().empty()) << target;  // nothing slept in any round
        EXPECT_TRUE(events("activate").isEmpty()) << target;
    }
}

// Mail Copy (600) is frontmost, yet pid 512 is activated, because the frontmost app's identifier
// is resolved again and the first Mail wins.
TEST_F(TargetLaunch, TheFrontmostApplication) {
    load("600");
    // The frontmost one's identifier is looked up afresh: the first Mail is the one activated.
    EXPECT_EQ(pidOf(launchAndActivateTarget(".focussed")), 512);
    EXPECT_EQ(recordedSleeps(), sleeps(1));

    // Without a frontmost application, or one without a bundle identifier: nothing, silently.
    for (const auto* frontmost : {"null", "740"}) {
        load(frontmost);
        const auto slept = recordedSleeps().size();
        EXPECT_EQ(launchAndActivateTarget(".focussed"), nullptr) << frontmost;
        EXPECT_EQ(recordedSleeps().size(), slept) << frontmost;
        EXPECT_TRUE(journal().isEmpty()) << frontmost;
    }
    EXPECT_TRUE(errors().empty());
}

// With the stop already requested, the clock still records all 26 sleeps, but its time stays at 0,
// so the stopped waits pass no time; Slow is still returned.
TEST_F(TargetLaunch, AStopRequestCutsTheWaitsShort) {
    load();
    std::stop_source stop;
    stop.request_stop();
    const auto app = launchAndActivateTarget("com.example.slow", stop.get_token());
    EXPECT_EQ(pidOf(app), 710);
    EXPECT_EQ(recordedSleeps(), sleeps(1 + 25));
    EXPECT_EQ(clock().now(), milliseconds(0));
}

}  // namespace
