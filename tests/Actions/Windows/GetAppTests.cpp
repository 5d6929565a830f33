/*
 * Checks the action that activates or launches an application and returns a snapshot of it, with
 * its windows, main window and frontmost state. If the app can't be opened, the run throws a
 * needs-value error for the App parameter instead of returning a failure, and the run is not
 * counted. A debug log records the snapshot's description.
 */
#include <gtest/gtest.h>

#include "Actions/Windows/GetApp.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Platform/Log/LogCapture.h"
#include "WindowActionFixture.h"

using WindowActionTest::Fixture;

namespace {

class GetApp : public Fixture {
protected:
    // Runs the action with the given target and converts its returned value back to a snapshot.
    RunningAppEntity get(const Platform::IntentValue& target) {
        return Platform::IntentValueTraits<RunningAppEntity>::fromValue(
                   run<WexoTvk_GetAppReference>({{"it", target}}))
            .value();
    }
};

}  // namespace

TEST_F(GetApp, ActivatesTheApplicationAndReturnsItsSnapshot) {
    const qint64 before = runCount();
    const RunningAppEntity notes = get("com.example.notes");
    EXPECT_EQ(notes.name, "Notes");
    EXPECT_TRUE(notes.windows.empty());  // running without windows: no error
    // Notes is activated, and the run is counted once.
    EXPECT_EQ(lastEvent("activate")["bundleIdentifier"], "com.example.notes");
    EXPECT_EQ(runCount(), before + 1);

    const RunningAppEntity mail = get("com.example.mail");
    // Mail's snapshot holds its four windows, with Inbox as main window.
    EXPECT_EQ(mail.windows.size(), 4u);
    EXPECT_EQ(mail.mainWindow->title, "Inbox");
    EXPECT_TRUE(mail.isFrontmost);
}

TEST_F(GetApp, LaunchesAnInstalledApplication) {
    // Sketch is installed but not running: it is launched and its new window is in the snapshot.
    const RunningAppEntity sketch = get("com.example.sketch");
    EXPECT_EQ(sketch.name, "Sketch");
    ASSERT_EQ(sketch.windows.size(), 1u);
    EXPECT_EQ(sketch.windows[0].title, "Sketch 1");
}

TEST_F(GetApp, AnApplicationThatCantBeOpenedAsksForTheAppAgainUncounted) {
    const qint64 before = runCount();
    // Installed but failing to open; and stored once, no longer on the machine.
    const InteractionTarget gone{"com.example.gone", "Gone"};
    for (const Platform::IntentValue& target :
         {Platform::IntentValue("com.example.broken"),
          Platform::IntentValueTraits<InteractionTarget>::toValue(gone)}) {
        SCOPED_TRACE(Platform::displayText(target).toStdString());
        try {
            get(target);
            FAIL() << "expected the missing-value error";
        } catch (const Platform::NeedsValueError& error) {
            EXPECT_EQ(error.parameterName(), "it");
            EXPECT_EQ(error.parameterTitle(), "App");
        }
    }
    EXPECT_EQ(runCount(), before);
}

TEST_F(GetApp, LogsTheSnapshotsDescription) {
    Platform::LogCapture capture;
    get("com.example.notes");
    const auto logged = capture.messages(Platform::LogLevel::debug, "WexoTvk_GetAppReference");
    ASSERT_EQ(logged.size(), 1u);
    // The description starts with the padded name line.
    EXPECT_TRUE(logged[0].startsWith("Name..........: Notes\n")) << logged[0].toStdString();
}
