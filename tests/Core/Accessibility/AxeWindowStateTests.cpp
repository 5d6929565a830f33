// The window wrapper's state: floating, frame, minimized and maximized.

#include <gtest/gtest.h>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Platform/Log/LogCapture.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using Platform::AXRect;

// Fixture whose load places the given fields inside window 77 of Mail (pid 512), the faults after
// them and the screens fragment before "applications"; an empty screens text keeps the fixture's
// default screen. app keeps the latest application wrapper alongside the returned window.
class AxeWindowState : public TestSupport::SimulatedDesktopFixture {
protected:
    // One application with window 77; window and faults are JSON fragments.
    std::shared_ptr<AxeWindow> load(const QString& window, const QString& faults = "[]",
                                    const QString& screens = "") {
        loadDesktop(QString(R"({%3 "applications": [{"bundleIdentifier": "com.example.mail",
            "name": "Mail", "running": true, "pid": 512,
            "windows": [{"number": 77, %1}], "faults": %2}]})")
                        .arg(window, faults, screens));
        app = AxeApp::make(runningApplicationForTarget("com.example.mail"));
        return app->windowWithID(77);
    }
    std::shared_ptr<AxeApp> app;
};

// Only the two floating subroles count, compared with exact letter case, and a subrole that cannot
// be read counts as not floating rather than failing.
TEST_F(AxeWindowState, FloatingBySubrole) {
    const std::pair<const char*, bool> cases[] = {
        {R"("subrole": "AXFloatingWindow")", true},
        {R"("subrole": "AXSystemFloatingWindow")", true},
        {R"("subrole": "AXStandardWindow")", false},
        {R"("subrole": "AXDialog")", false},
        {R"("subrole": "axfloatingwindow")", false},
    };
    for (const auto& [window, floating] : cases)
        EXPECT_EQ(load(window)->isFloating(), floating) << window;

    const auto unreadable =
        load(R"("subrole": "AXFloatingWindow")",
             R"([{"element": "window:77", "attribute": "AXSubrole", "error": -25204}])");
    EXPECT_FALSE(unreadable->isFloating());
}

TEST_F(AxeWindowState, FrameIsTruncatedTowardZero) {
    EXPECT_EQ(load(R"("frame": [100.7, 50.2, 800.9, 600.5])")->frame(),
              (AXRect{{100, 50}, {800, 600}}));
    EXPECT_EQ(load(R"("frame": [-10.5, -0.5, 0.5, 1])")->frame(), (AXRect{{-10, 0}, {0, 1}}));

    // A read error or a value of the wrong type on either attribute makes the whole frame nullopt,
    // never half a frame.
    const std::pair<const char*, const char*> unreadable[] = {
        {"AXPosition", R"("error": -25204)"},
        {"AXSize", R"("error": -25205)"},
        {"AXPosition", R"("value": "not a point")"},
        {"AXSize", R"("value": 12)"},
        {"AXSize", R"("value": null)"},
    };
    for (const auto& [attribute, fault] : unreadable) {
        const auto window = load(
            R"("frame": [1, 2, 3, 4])",
            QString(R"([{"element": "window:77", "attribute": "%1", %2}])").arg(attribute, fault));
        EXPECT_EQ(window->frame(), std::nullopt) << attribute << " " << fault;
    }
}

// Describes one setMinimized call: the start state, whether AXMinimized reads back as a
// non-Boolean, the wanted state, whether the window is returned after exactly one write, and the
// minimized flag afterwards.
struct MinimizeCase {
    const char* state;  // window JSON, or a fault making AXMinimized unreadable
    bool unreadable;
    bool wanted;
    bool returnsWindow;
    bool minimizedAfter;
};

// A write happens only when the read state differs from the wanted one; when the state cannot be
// read, minimizing is still written and returns the window, but restoring writes nothing and
// returns nullptr.
TEST_F(AxeWindowState, SetMinimizedWritesOnlyAChange) {
    const MinimizeCase cases[] = {
        {R"("minimized": false)", false, true, true, true},
        {R"("minimized": true)", false, true, false, true},
        {R"("minimized": true)", false, false, true, false},
        {R"("minimized": false)", false, false, false, false},
        // Unreadable: a restore is not attempted, a minimize is.
        {R"("minimized": false)", true, true, true, true},
        {R"("minimized": true)", true, false, false, true},
    };
    for (const auto& c : cases) {
        const auto window =
            load(c.state, c.unreadable ? R"([{"element": "window:77", "attribute": "AXMinimized",
                                              "value": "not a Boolean"}])"
                                       : "[]");
        const auto result = window->setMinimized(c.wanted);
        const auto label = std::string(c.state) + (c.unreadable ? " unreadable" : "") + " wanted " +
                           (c.wanted ? "true" : "false");
        EXPECT_EQ(result, c.returnsWindow ? window : nullptr) << label;
        // The expected counts of 0 or 1 rely on each load starting without recorded set events.
        EXPECT_EQ(events("set").size(), c.returnsWindow ? 1 : 0) << label;
        EXPECT_EQ(this->window(77)["minimized"].toBool(), c.minimizedAfter) << label;
    }
}

// With AXMinimized failing with -25204, no set event is recorded, yet setMinimized(true) still
// returns the window, as for an unreadable state in the table above.
TEST_F(AxeWindowState, SetMinimizedReturnsTheWindowEvenWhenTheWriteIsRefused) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail", "running": true,
        "windows": [{"number": 77}],
        "faults": [{"element": "window:77", "attribute": "AXMinimized", "error": -25204}]}]})");
    const auto window =
        AxeApp::make(runningApplicationForTarget("com.example.mail"))->windowWithID(77);
    EXPECT_EQ(window->setMinimized(true), window);
    EXPECT_TRUE(events("set").isEmpty());
}

struct MaximizedCase {
    const char* frame;
    bool maximized;
};

TEST_F(AxeWindowState, MaximizedWithinTenPointsAtTheUsableOrigin) {
    // The default screen: 1440 x 900 with a usable area of 1440 x 875 under a 25-point menu bar.
    const MaximizedCase cases[] = {
        {"[0, 25, 1440, 875]", true},
        {"[0, 25, 1432, 865]", true},   // 8 narrower, 10 shorter
        {"[0, 25, 1430, 865]", true},   // exactly the leniency
        {"[0, 25, 1429, 875]", false},  // 11 narrower
        {"[0, 25, 1440, 864]", false},  // 11 shorter
        {"[1, 25, 1440, 875]", false},  // origin 1 point off
        {"[0, 24, 1440, 875]", false},
        {"[0, 25, 2000, 1000]", true},       // larger than the usable area
        {"[0.9, 25.5, 1440.7, 875]", true},  // compared in whole points
    };
    for (const auto& c : cases)
        EXPECT_EQ(load(QString(R"("frame": %1)").arg(c.frame))->isMaximized(), c.maximized)
            << c.frame;
}

// The capture starts after load, so exactly one debug line from isMaximized is seen; its leniency
// figures are the usable size minus 10.
TEST_F(AxeWindowState, MaximizedTestLogsWhatItCompared) {
    const auto window = load(R"("frame": [0, 25, 1432, 865])");
    Platform::LogCapture capture;
    EXPECT_TRUE(window->isMaximized());
    const auto lines = capture.messages(Platform::LogLevel::debug, "AxeWindow");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "ID.............: 77\n"
              "Window frame...: (0.0, 25.0, 1432.0, 865.0)\n"
              "Usable frame...: (0.0, 25.0, 1440.0, 875.0)\n"
              "Leniency width.: 1430.0\n"
              "Leniency height: 865.0");
}

// Without screens, or with AXSize unreadable, isMaximized is false and logs only that one debug
// message.
TEST_F(AxeWindowState, NotMaximizedWithoutScreenOrFrame) {
    const std::pair<QString, QString> cases[] = {
        {"[]", R"("screens": [],)"},
        {R"([{"element": "window:77", "attribute": "AXSize", "error": -25204}])", ""},
    };
    for (const auto& [faults, screens] : cases) {
        const auto window = load(R"("frame": [0, 25, 1440, 875])", faults, screens);
        Platform::LogCapture capture;
        EXPECT_FALSE(window->isMaximized()) << faults.toStdString() << screens.toStdString();
        EXPECT_EQ(capture.messages(Platform::LogLevel::debug, "AxeWindow"),
                  std::vector<QString>{"No screen and/or window frame found"});
    }
}

}  // namespace
