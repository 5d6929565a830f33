/*
 * Checks that four threads sharing one installed simulated desktop lose no updates. Each thread,
 * 200 times over, reads the application's windows, either presses a button or posts a keystroke,
 * and queries a running application. Afterwards the recorded events, the text area's value and the
 * desktop's count of copy calls must add up exactly.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Workspace/Workspace.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;

class ConcurrencyTest : public TestSupport::SimulatedDesktopFixture {};

TEST_F(ConcurrencyTest, WorkersShareOneDesktopWithoutLosingAnything) {
    loadDesktop(R"({"frontmost": "com.example.a", "applications": [
        {"bundleIdentifier": "com.example.a", "running": true, "pid": 5,
         "windows": [{"number": 1, "children": [
            {"role": "AXButton", "title": "Go"},
            {"role": "AXTextArea", "focused": true}]}]}]})");
    constexpr int perWorker = 200;
    std::vector<std::jthread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            const AXElement go = element("window:1/button:Go");
            for (int i = 0; i < perWorker; ++i) {
                AXValue value;
                axCopyAttributeValue(axApplicationElement(5), "AXWindows", value);
                // Odd workers press and even workers type, so each kind of event comes from two
                // workers: 2 * 200 = 400.
                if (w % 2)
                    axPerformAction(go, "AXPress");
                else
                    postEvent(createKeyboardEvent(0, true));  // types "a"
                workspace()->runningApplications().front()->isFinishedLaunching();
            }
        });
    }
    // Clearing the vector destroys each jthread, which joins it, so the checks below run only
    // after every worker has finished.
    workers.clear();
    EXPECT_EQ(events("press").size(), 2 * perWorker);
    EXPECT_EQ(events("typed").size(), 2 * perWorker);
    // Each typed key adds one character to the focused text area, the window's second child, so
    // its value must also be 400 characters long.
    EXPECT_EQ(window(1)["children"].toArray()[1].toObject()["value"].toString().size(),
              2 * perWorker);
    // Each iteration makes one attribute copy call, so four workers make 4 * 200 = 800.
    EXPECT_EQ(desktop().callCounts().copy, 4u * perWorker);
}

}  // namespace
