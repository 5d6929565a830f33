// Moving and resizing windows within the main screen's usable area, on one and two screens.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <functional>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeScreenGeometry.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using Platform::AXRect;
using Operation = std::function<std::shared_ptr<AxeWindow>(AxeWindow&)>;

// The primary screen, 1440 x 900 with a 25-point menu bar, and a second screen of 1920 x 1080
// to its right, 200 points higher, with its own 25-point menu bar.
const char* kScreens = R"("screens": [
    {"frame": [0, 0, 1440, 900], "visibleFrame": [0, 0, 1440, 875]},
    {"frame": [1440, 200, 1920, 1080], "visibleFrame": [1440, 200, 1920, 1055]}],)";
// The same screens with the second one as the main screen.
const char* kSecondScreenMain = R"("screens": [
    {"frame": [0, 0, 1440, 900], "visibleFrame": [0, 0, 1440, 875]},
    {"frame": [1440, 200, 1920, 1080], "visibleFrame": [1440, 200, 1920, 1055], "main": true}],)";

// Fixture whose load builds a desktop with one running application, com.example.mail, holding
// window 77 at (100, 50), 800 x 600, and returns that window's wrapper from AxeApp::make and
// windowWithID.
class AxeWindowGeometry : public TestSupport::SimulatedDesktopFixture {
protected:
    std::shared_ptr<AxeWindow> load(const QString& faults = "[]",
                                    const QString& screens = kScreens) {
        // %1 takes the faults array and %2 the screens fragment, which ends in a comma so it can
        // sit before "applications"; an empty screens array leaves the window without a screen.
        loadDesktop(QString(R"({%2 "applications": [{"bundleIdentifier": "com.example.mail",
            "running": true, "windows": [{"number": 77, "frame": [100, 50, 800, 600]}],
            "faults": %1}]})")
                        .arg(faults, screens));
        return AxeApp::make(runningApplicationForTarget("com.example.mail"))->windowWithID(77);
    }

public:
    // Reads window 77's frame from the simulated desktop, not from the wrapper, so it shows what
    // was actually written; QString::arg(double) prints 200.5 as 200.5 and 1439.0 as 1439.
    QString frameText() const {
        const auto f = window(77)["frame"].toArray();
        return QString("%1 %2 %3 %4")
            .arg(f[0].toDouble())
            .arg(f[1].toDouble())
            .arg(f[2].toDouble())
            .arg(f[3].toDouble());
    }
};

struct GeometryCase {
    const char* name;
    Operation operation;
    const char* frameAfter;  // x y width height
};

// Empty optionals that leave one coordinate or size unchanged.
std::optional<double> none;
std::optional<std::int64_t> noPercent;

// Each case reloads the desktop, so every operation starts from the frame (100, 50, 800, 600); a
// successful operation must return the very window it was called on.
void run(AxeWindowGeometry& test, const std::vector<GeometryCase>& cases,
         const std::function<std::shared_ptr<AxeWindow>()>& load) {
    for (const auto& c : cases) {
        const auto window = load();
        EXPECT_EQ(c.operation(*window), window) << c.name;
        EXPECT_EQ(test.frameText(), c.frameAfter) << c.name;
    }
}

// Worked numbers: moveToPercent(50, 50) gives x = 0 + 1440 * 0.5 = 720 and y = 25 + 875 * 0.5 =
// 462.5, measured from the usable area, while moveTo's y of 2000 stops at 875 - 1 = 874;
// resizeToPercent(0, 0) still yields 1 percent, 14.4 x 8.75, and 200 percent stops at the usable
// 875.
TEST_F(AxeWindowGeometry, OnThePrimaryScreen) {
    const std::vector<GeometryCase> cases = {
        // Points: x within 0 ... usable width - 1, y within 0 ... usable height - 1.
        {"move x -50", [](AxeWindow& w) { return w.moveTo(-50.0, none); }, "0 50 800 600"},
        {"move far", [](AxeWindow& w) { return w.moveTo(5000.0, 100.0); }, "1439 100 800 600"},
        {"move y only", [](AxeWindow& w) { return w.moveTo(none, 2000.0); }, "100 874 800 600"},
        {"move fractions", [](AxeWindow& w) { return w.moveTo(200.5, 300.25); },
         "200.5 300.25 800 600"},
        {"move nothing", [](AxeWindow& w) { return w.moveTo(none, none); }, "100 50 800 600"},
        // Percent: y 0 is the top of the usable area, below the menu bar.
        {"move% y 0", [](AxeWindow& w) { return w.moveToPercent(noPercent, 0); }, "100 25 800 600"},
        {"move% x 150", [](AxeWindow& w) { return w.moveToPercent(150, noPercent); },
         "1439 50 800 600"},
        {"move% middle", [](AxeWindow& w) { return w.moveToPercent(50, 50); }, "720 462.5 800 600"},
        {"move% clamps", [](AxeWindow& w) { return w.moveToPercent(-20, 100); }, "0 874 800 600"},
        // Resize: 1 ... usable size.
        {"resize width 0", [](AxeWindow& w) { return w.resizeTo(0.0, none); }, "100 50 1 600"},
        {"resize huge", [](AxeWindow& w) { return w.resizeTo(5000.0, 5000.0); }, "100 50 1440 875"},
        {"resize height", [](AxeWindow& w) { return w.resizeTo(none, 300.0); }, "100 50 800 300"},
        {"resize% 0", [](AxeWindow& w) { return w.resizeToPercent(0, 0); }, "100 50 14.4 8.75"},
        {"resize% 50 200", [](AxeWindow& w) { return w.resizeToPercent(50, 200); },
         "100 50 720 875"},
        {"resize% height", [](AxeWindow& w) { return w.resizeToPercent(noPercent, 100); },
         "100 50 800 875"},
    };
    run(*this, cases, [&] { return load(); });
}

// Points count from the screen frame's corner (-380) and percents from the usable corner (-355):
// moveTo(100, 50) gives (1540, -330), and moveToPercent(100, 100) stops at (1440 + 1919, -380 +
// 1055 - 1) = (3359, 674). Resizing keeps the window at (100, 50).
TEST_F(AxeWindowGeometry, OnASecondScreenThatIsTheMainScreen) {
    // The second screen's top-left corner is at (1440, 900 - 200 - 1080 = -380) in accessibility
    // coordinates, its usable area at (1440, -355), 1920 x 1055.
    const std::vector<GeometryCase> cases = {
        {"move", [](AxeWindow& w) { return w.moveTo(100.0, 50.0); }, "1540 -330 800 600"},
        {"move clamps", [](AxeWindow& w) { return w.moveTo(-5.0, -5.0); }, "1440 -380 800 600"},
        {"move% origin", [](AxeWindow& w) { return w.moveToPercent(0, 0); }, "1440 -355 800 600"},
        {"move% far", [](AxeWindow& w) { return w.moveToPercent(100, 100); }, "3359 674 800 600"},
        {"resize% full", [](AxeWindow& w) { return w.resizeToPercent(100, 100); },
         "100 50 1920 1055"},
    };
    run(*this, cases, [&] { return load("[]", kSecondScreenMain); });

    // Moving to the usable origin and filling the usable size must count as maximized on a main
    // screen that is not the first in the list.
    const auto window = load("[]", kSecondScreenMain);
    ASSERT_TRUE(window->moveToPercent(0, 0) && window->resizeToPercent(100, 100));
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(axVisibleFrame(*Platform::screenProvider()->mainScreen()),
              (AXRect{{1440, -355}, {1920, 1055}}));
}

// The Screen takes the frame, then the visible frame; with y flipped, 900 - (10.25 + 864.5) =
// 25.25 becomes 25, and 0.5, 1439.75 and 864.5 become 0, 1439 and 864.
TEST_F(AxeWindowGeometry, UsableFrameIsTruncatedToWholePoints) {
    const Platform::Screen screen{{0, 0, 1440, 900}, {0.5, 10.25, 1439.75, 864.5}};
    EXPECT_EQ(axVisibleFrame(screen), (AXRect{{0, 25}, {1439, 864}}));
}

// Neither a missing screen nor an unreadable AXPosition lets any operation write: each returns
// nullptr, no set event is recorded and the frame stays (100, 50, 800, 600), even for a resize,
// which changes no position.
TEST_F(AxeWindowGeometry, NothingIsWrittenWithoutFrameOrScreen) {
    const std::vector<Operation> operations = {
        [](AxeWindow& w) { return w.moveTo(1.0, 1.0); },
        [](AxeWindow& w) { return w.moveToPercent(1, 1); },
        [](AxeWindow& w) { return w.resizeTo(10.0, 10.0); },
        [](AxeWindow& w) { return w.resizeToPercent(10, 10); },
    };
    for (const auto& operation : operations) {
        EXPECT_EQ(operation(*load("[]", R"("screens": [],)")), nullptr);
        EXPECT_EQ(operation(*load(R"([{"element": "window:77", "attribute": "AXPosition",
                                      "error": -25204}])")),
                  nullptr);
        EXPECT_TRUE(events("set").isEmpty());
        EXPECT_EQ(frameText(), "100 50 800 600");
    }
}

}  // namespace
