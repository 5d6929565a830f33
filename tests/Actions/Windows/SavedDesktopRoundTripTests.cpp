/*
 * Runs actions on a deliberately extreme simulated desktop and, after each step, saves it to JSON
 * and loads it back, expecting both JSON forms to be equal. The fixture loads extremeDesktop in
 * SetUp. snapshot finds a window of com.example.closer, place builds a move or resize of window 8
 * with one value in all four fields, and click builds a button press. The steps change one desktop
 * in order, so each save holds what every earlier step left. Afterwards the test checks that the
 * closed window, the new window's number, the launch times and the pending launches survived the
 * saves.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>
#include <limits>

#include "Actions/Menus/ClickButton.h"
#include "Actions/Windows/MaximizeWindows.h"
#include "Actions/Windows/MoveResizeWindow.h"
#include "Core/Accessibility/AxeApp.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "support/ActionTestSupport.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using Platform::Simulated::Desktop;
using Manipulation = WexoTvk_MoveResizeWindow::WindowManipulationSelection;

// Faults on a window that a button closes, window numbers at the top of their range, launch
// times past what the clock counts, and a screen whose usable area reaches past the range of a
// double: its right edge with a 100 % move, its top with a zoom.
const char* const extremeDesktop = R"({
  "screens": [{"frame": [1.7e308, 0, 1.7e308, 1.7e308],
               "visibleFrame": [1.7e308, -1.7e308, 1.7e308, 1.7e308]}],
  "frontmost": "com.example.closer",
  "applications": [
    {"bundleIdentifier": "com.example.closer", "name": "Closer", "running": true, "pid": 500,
     "bundlePath": "/Applications/Closer.app",
     "windows": [
       {"number": 7, "title": "Doomed",
        "children": [{"role": "AXButton", "title": "Close", "press": "closeWindow"}]},
       {"number": 8, "title": "Kept", "frame": [10, 20, 300, 200]}],
     "faults": [
       {"element": "window:7", "attribute": "AXTitle", "error": -25204},
       {"element": "window:7/button:Close", "attribute": "AXDescription", "value": 3},
       {"element": "window:7", "windowNumber": "unreadable"},
       {"element": "window:8", "attribute": "AXSubrole", "value": null}]},
    {"bundleIdentifier": "com.example.slow", "name": "Slow", "launchSeconds": 1e300,
     "bundlePath": "/Applications/Slow.app",
     "windows": [
       {"number": 4294967294, "title": "Top",
        "children": [{"role": "AXButton", "title": "More", "press": "newWindow"}]},
       {}, {}],
     "faults": [{"element": "window:4294967295", "attribute": "AXTitle", "error": -25204}]},
    {"bundleIdentifier": "com.example.waiting", "running": true, "pid": 600,
     "secondsUntilLaunched": 1e10}
  ]
})";

class SavedDesktopRoundTrip : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override {
        // Each test starts from the extreme desktop; the steps then change it in place.
        loadDesktop(extremeDesktop);
        Platform::Defaults::standard();  // made on the main thread, as the programs do
    }

    // Saves the desktop and expects the file to load back as the same desktop.
    void expectSavedFileLoadsBackEqual(const char* step) {
        SCOPED_TRACE(step);
        // The same file is overwritten at every step, so each check covers the desktop only as it
        // stands after that step.
        const QString path = folder() + "/desktop.json";
        ASSERT_TRUE(desktop().save(path));
        const auto again = Desktop::load(path);
        ASSERT_TRUE(again) << again.error().toStdString();
        // Comparing the two toJson forms covers everything the JSON holds; on a mismatch the
        // loaded desktop is printed in full.
        EXPECT_EQ((*again)->toJson(), desktop().toJson())
            << QJsonDocument((*again)->toJson()).toJson().toStdString();
    }

    static WexoTvk_ClickButton click(const QString& app, const QString& title) {
        WexoTvk_ClickButton action;
        action.it = {app, app};
        action.title = title;
        return action;
    }

    static WindowEntity snapshot(std::uint32_t number) {
        const auto window =
            AxeApp::make(runningApplicationForTarget("com.example.closer"))->windowWithID(number);
        EXPECT_TRUE(window) << "no window " << number;
        // A window that is missing or can't become an entity fails the test but still yields an
        // empty WindowEntity, so the step runs on. Only com.example.closer is searched.
        return window ? WindowEntity::fromWindow(*window).value_or(WindowEntity{}) : WindowEntity{};
    }

    static WexoTvk_MoveResizeWindow place(Manipulation manipulation, SizeUnit unit, qint64 value) {
        WexoTvk_MoveResizeWindow action;
        action.window = snapshot(8);
        action.desiredManipulation = manipulation;
        action.unit = unit;
        // One value goes to all four fields. At 100 percent the window goes to the far edges of a
        // usable area near the largest double, and the largest qint64 in pixels goes past any size
        // the screen allows.
        action.posX = action.posY = action.width = action.height = value;
        return action;
    }
};

TEST_F(SavedDesktopRoundTrip, EverySavedFileLoadsBackEqual) {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    WexoTvk_MaximizeWindows maximize;
    // The maximize action takes its snapshot of window 8 before any step runs, and its step
    // captures it by reference.
    maximize.windows = {snapshot(8)};
    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"the button closes its own window",
         [] { ASSERT_TRUE(TestSupport::performAction(click("com.example.closer", "Close"))); }},
        {"a new window past the largest number",
         [] { ASSERT_TRUE(TestSupport::performAction(click("com.example.slow", "More"))); }},
        {"move 100 %",
         [] { TestSupport::performAction(place(Manipulation::move, SizeUnit::percent, 100)); }},
        {"resize 100 %",
         [] { TestSupport::performAction(place(Manipulation::resize, SizeUnit::percent, 100)); }},
        {"move and resize by the most pixels",
         [] {
             // The placement steps don't assert success; at these extremes the test only needs the
             // saved file to load back equal.
             TestSupport::performAction(place(Manipulation::moveAndResize, SizeUnit::pixels, most));
         }},
        {"maximize", [&] { ASSERT_TRUE(TestSupport::performAction(maximize)); }},
    };
    for (const auto& step : steps) {
        // The steps share one desktop in order, so each save holds everything the earlier steps
        // did.
        step.run();
        expectSavedFileLoadsBackEqual(step.name);
    }

    // What the steps did survives the saves.
    const QJsonObject closer = application("com.example.closer");
    // Four faults were loaded, three of them on window 7; closing that window leaves only the one
    // on window 8.
    EXPECT_EQ(closer["faults"].toArray().size(), 1);
    EXPECT_TRUE(window(7).isEmpty());
    EXPECT_EQ(window(2)["title"], "Untitled");  // 4294967295 and 1 were taken at load
    // The value 1e300 comes through saving and loading unchanged.
    EXPECT_EQ(application("com.example.slow")["launchSeconds"], 1e300);
    EXPECT_TRUE(application("com.example.slow").contains("secondsUntilLaunched"));
    EXPECT_TRUE(application("com.example.waiting").contains("secondsUntilLaunched"));
    // Neither the slow nor the waiting application was reported as launched, since their launch
    // times lie beyond what the clock reaches.
    EXPECT_TRUE(events("launched").isEmpty());
}

}  // namespace
