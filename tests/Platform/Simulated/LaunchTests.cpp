/*
 * Checks that opening applications on a simulated desktop follows a controllable clock.
 * urlForApplication resolves a bundle identifier to its path, and openApplication either reuses a
 * running process or starts a launch. A started launch gets a pid from the file or from a counter,
 * becomes frontmost and is journaled as open and then activate. The launch finishes once the clock
 * passes its launch seconds, which adds a "launched" entry. Null or overlarge launch times never
 * finish, and failed opens and applications without a location yield no journal entries.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Workspace/Workspace.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;
using namespace std::chrono_literals;

// "frontmost" is given as a pid rather than a bundle identifier. Only mail and slow are running at
// load, and slow has one second of launching left.
const char* const launchDesktop = R"({
  "frontmost": 512,
  "applications": [
    { "bundleIdentifier": "com.example.mail", "bundlePath": "/Applications/Mail.app",
      "running": true, "pid": 512 },
    { "bundleIdentifier": "com.example.paint", "name": "Paint", "bundlePath": "/Applications/Paint.app",
      "launchSeconds": 2, "windows": [ { "number": 5, "title": "Canvas" } ] },
    { "bundleIdentifier": "com.example.stuck", "bundlePath": "/Applications/Stuck.app",
      "launchSeconds": null, "pid": 700 },
    { "bundleIdentifier": "com.example.broken", "name": "Broken", "bundlePath": "/Applications/Broken.app",
      "openFails": true },
    { "bundleIdentifier": "com.example.nowhere", "name": "Nowhere" },
    { "bundleIdentifier": "com.example.slow", "running": true, "pid": 800, "secondsUntilLaunched": 1 }
  ]
})";

class LaunchTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { loadDesktop(launchDesktop); }
    // Returns null both when no URL exists and when opening fails, dropping the error text.
    RunningApplicationRef open(const QString& bundleIdentifier) {
        const auto url = workspace()->urlForApplication(bundleIdentifier);
        if (!url) return nullptr;
        auto opened = workspace()->openApplication(*url);
        return opened ? *opened : nullptr;
    }
};

TEST_F(LaunchTest, OpeningStartsALaunchThatEndsAfterItsSecondsOnTheClock) {
    const auto paint = open("com.example.paint");
    ASSERT_NE(paint, nullptr);
    // Paint has no pid in the file, so it takes 1000 from the counter. Running applications become
    // mail, slow and paint, and paint's window is readable before launching finishes.
    EXPECT_EQ(paint->processIdentifier(), 1000);  // from the counter
    EXPECT_FALSE(paint->isFinishedLaunching());
    EXPECT_EQ(workspace()->frontmostApplication()->processIdentifier(), 1000);
    EXPECT_EQ(workspace()->runningApplications().size(), 3u);
    EXPECT_FALSE(axApplicationElement(1000).isNull());
    AXValue title;
    EXPECT_EQ(axCopyAttributeValue(element("window:5"), "AXTitle", title), AXError::success);

    // A launch of 2 seconds is still unfinished at 1999 ms and finishes exactly at 2000 ms.
    clock().advance(1999ms);
    EXPECT_FALSE(paint->isFinishedLaunching());
    clock().advance(1ms);
    EXPECT_TRUE(paint->isFinishedLaunching());

    QJsonArray journal;
    for (const auto& entry : this->journal())
        if (entry.toObject()["bundleIdentifier"] == "com.example.paint") journal.append(entry);
    // Paint's own entries come in the order open, activate, launched, and only the last carries
    // the pid.
    ASSERT_EQ(journal.size(), 3);
    EXPECT_EQ(journal[0].toObject(),
              (QJsonObject{{"event", "open"}, {"bundleIdentifier", "com.example.paint"}}));
    EXPECT_EQ(journal[1].toObject(),
              (QJsonObject{{"event", "activate"}, {"bundleIdentifier", "com.example.paint"}}));
    EXPECT_EQ(journal[2].toObject(), (QJsonObject{{"event", "launched"},
                                                  {"bundleIdentifier", "com.example.paint"},
                                                  {"pid", 1000}}));
}

// Opening a running application journals "open" and returns the existing process with pid 512,
// with no new launch.
TEST_F(LaunchTest, ARunningApplicationIsOpenedAgainWithoutANewLaunch) {
    const auto mail = open("com.example.mail");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->processIdentifier(), 512);
    EXPECT_TRUE(mail->isFinishedLaunching());
    EXPECT_TRUE(events("launched").isEmpty());
    EXPECT_EQ(events("open").size(), 1);
}

// A null launchSeconds keeps the launch unfinished however far the clock advances.
TEST_F(LaunchTest, NullLaunchSecondsNeverFinishes) {
    const auto stuck = open("com.example.stuck");
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->processIdentifier(), 700);  // the pid the file gives
    clock().advance(24h);
    EXPECT_FALSE(stuck->isFinishedLaunching());
}

TEST_F(LaunchTest, LaunchTimesTooLongForTheClockNeverFinish) {
    // Each value goes into both launchSeconds and secondsUntilLaunched, so opened and
    // already-running launches are checked alike. Even after ten years on the clock neither
    // finishes, and no "launched" entry is written.
    for (const char* seconds : {"1e10", "1e300", "1.7976931348623157e308"}) {
        SCOPED_TRACE(seconds);
        loadDesktop(QString(R"({"applications": [
            {"bundleIdentifier": "com.example.opened", "bundlePath": "/Applications/Opened.app",
             "launchSeconds": %1},
            {"bundleIdentifier": "com.example.loaded", "running": true, "secondsUntilLaunched": %1}]})")
                        .arg(seconds));
        // com.example.opened is not running at load, so the first running application is the
        // loaded one.
        const auto loaded = workspace()->runningApplications().front();
        ASSERT_EQ(loaded->bundleIdentifier(), "com.example.loaded");
        const auto opened = open("com.example.opened");
        ASSERT_NE(opened, nullptr);
        clock().advance(24h * 365 * 10);
        EXPECT_FALSE(opened->isFinishedLaunching());
        EXPECT_FALSE(loaded->isFinishedLaunching());
        EXPECT_TRUE(events("launched").isEmpty());
    }
}

TEST_F(LaunchTest, AnApplicationStillLaunchingWhenLoaded) {
    const auto slow = workspace()->runningApplications().back();
    EXPECT_EQ(slow->bundleIdentifier(), "com.example.slow");
    EXPECT_FALSE(slow->isFinishedLaunching());
    clock().advance(1s);
    EXPECT_TRUE(slow->isFinishedLaunching());
    EXPECT_EQ(lastEvent("launched")["pid"], 800);
}

TEST_F(LaunchTest, OpenFailuresAndApplicationsWithoutALocation) {
    const auto url = workspace()->urlForApplication("com.example.broken");
    ASSERT_TRUE(url);
    // The error text uses the application's "name". An application without a bundlePath, and an
    // unknown identifier, both resolve to no URL.
    EXPECT_EQ(workspace()->openApplication(*url).error(),
              "The application \"Broken\" could not be launched.");
    EXPECT_EQ(workspace()->urlForApplication("com.example.nowhere"), std::nullopt);
    EXPECT_EQ(workspace()->urlForApplication("com.example.unknown"), std::nullopt);
    // A path that no application in the file uses cannot be opened. None of these attempts reach
    // the journal.
    EXPECT_FALSE(workspace()->openApplication(folder() + "/apps/Applications/None.app"));
    EXPECT_TRUE(journal().isEmpty());
}

// A frontmost pid of 512 resolves to mail. In the second desktop an accessory application can be
// activated but a prohibited one cannot, and an application without "name" has no localized name.
TEST_F(LaunchTest, FrontmostByPidAndActivationPolicies) {
    EXPECT_EQ(workspace()->frontmostApplication()->bundleIdentifier(), "com.example.mail");
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.agent", "running": true, "activationPolicy": "accessory"},
        {"bundleIdentifier": "com.example.daemon", "running": true, "activationPolicy": "prohibited"}]})");
    const auto apps = workspace()->runningApplications();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0]->activationPolicy(), ActivationPolicy::accessory);
    EXPECT_EQ(apps[0]->localizedName(), std::nullopt);
    EXPECT_TRUE(apps[0]->activate());
    EXPECT_FALSE(apps[1]->activate());
    EXPECT_EQ(workspace()->frontmostApplication()->bundleIdentifier(), "com.example.agent");
}

}  // namespace
