/*
 * Tests the move-and-resize window action on the simulated desktop that WindowStateFixture
 * provides. place builds an action on a snapshot of window 77 and run performs it. geometryWrites
 * turns the "set" events the desktop recorded into text, so a case can compare both the writes and
 * the window's resulting frame. The table-driven test reloads the desktop before each case, so no
 * writes or frame changes carry over between cases. Other tests cover what the action returns, a
 * move that yields nothing, a closed window, the debug log and the summary sentence.
 */
#include "Actions/Windows/MoveResizeWindow.h"
#include "Platform/Log/LogCapture.h"
#include "WindowStateFixture.h"

namespace {

using Manipulation = WexoTvk_MoveResizeWindow::WindowManipulationSelection;

class MoveResizeWindow : public WindowStateFixture {
protected:
    // Every field is set whatever the manipulation, so a case can show that the unused ones are
    // ignored: a move with width and height 1 keeps the 800 by 600 size, and a resize given 9, 9
    // keeps the position 100, 50.
    static WexoTvk_MoveResizeWindow place(Manipulation manipulation, SizeUnit unit, qint64 x,
                                          qint64 y, qint64 width, qint64 height,
                                          std::uint32_t number = 77) {
        WexoTvk_MoveResizeWindow action;
        action.window = snapshot(number);
        action.desiredManipulation = manipulation;
        action.unit = unit;
        action.posX = x;
        action.posY = y;
        action.width = width;
        action.height = height;
        return action;
    }
    // The geometry writes, as "AXPosition" / "AXSize" with their values.
    QStringList geometryWrites() const {
        QStringList writes;
        // Comparing with a QStringList keeps the order in which the desktop recorded the writes,
        // so a move and resize must write the position before the size.
        for (const auto& entry : events("set")) {
            const auto set = entry.toObject();
            const auto value = set["value"].toArray();
            // With arg's default format a double such as 100.0 prints as "100" while 112.5 and
            // 8.75 keep their fractions, which is how the expected strings are written.
            writes << QStringLiteral("%1 %2,%3")
                          .arg(set["attribute"].toString())
                          .arg(value[0].toDouble())
                          .arg(value[1].toDouble());
        }
        return writes;
    }
};

// Window 77 is at [100, 50, 800, 600]; the usable area is [0, 25, 1440, 875].
TEST_F(MoveResizeWindow, PlacesTheWindowInPixelsOrPercent) {
    using enum Manipulation;
    // The usable area starts at x 0, y 25 and is 1440 wide and 875 high. So 50 percent x gives
    // 720, and 10 percent y gives 25 + 87.5 = 112.5. Positions past the area stop at x 1439 and y
    // 874, as both -50, 5000 pixels and 150, 100 percent show. A width of 0 pixels comes out as 1
    // and a height of 99999 as 875. A height of 0 percent comes out as 8.75, one percent of 875.
    const struct {
        const char* name;
        WexoTvk_MoveResizeWindow action;
        QStringList writes;
        std::string frame;
    } cases[] = {
        {"move in pixels",
         place(move, SizeUnit::pixels, 100, 50, 1, 1),
         {"AXPosition 100,50"},
         frame(100, 50, 800, 600)},
        {"move clamped to the screen",
         place(move, SizeUnit::pixels, -50, 5000, 1, 1),
         {"AXPosition 0,874"},
         frame(0, 874, 800, 600)},
        // y percent is measured below the menu bar.
        {"move in percent",
         place(move, SizeUnit::percent, 50, 0, 1, 1),
         {"AXPosition 720,25"},
         frame(720, 25, 800, 600)},
        {"move above 100 percent",
         place(move, SizeUnit::percent, 150, 100, 1, 1),
         {"AXPosition 1439,874"},
         frame(1439, 874, 800, 600)},
        {"resize in pixels",
         place(resize, SizeUnit::pixels, 9, 9, 0, 99999),
         {"AXSize 1,875"},
         frame(100, 50, 1, 875)},
        {"resize in percent",
         place(resize, SizeUnit::percent, 9, 9, 50, 100),
         {"AXSize 720,875"},
         frame(100, 50, 720, 875)},
        {"move and resize in pixels",
         place(moveAndResize, SizeUnit::pixels, 10, 20, 300, 200),
         {"AXPosition 10,20", "AXSize 300,200"},
         frame(10, 20, 300, 200)},
        {"move and resize in percent",
         place(moveAndResize, SizeUnit::percent, 25, 10, 50, 0),
         {"AXPosition 360,112.5", "AXSize 720,8.75"},
         frame(360, 112.5, 720, 8.75)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading puts window 77 back at its starting frame and leaves no earlier events, since
        // each case expects only its own writes.
        loadDesktop(windowStateDesktop);
        // The run count is compared as a difference so it doesn't depend on earlier cases; each
        // successful placement adds exactly one.
        const qint64 before = runCount();
        const auto result = run(c.action);
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(geometryWrites(), c.writes);
        EXPECT_EQ(frameOf(77), c.frame);
        EXPECT_EQ(runCount() - before, 1);
    }
}

TEST_F(MoveResizeWindow, HandsTheSnapshotOnWithItsOldGeometry) {
    const auto action = place(Manipulation::moveAndResize, SizeUnit::pixels, 10, 20, 300, 200);
    const auto result = run(action);
    ASSERT_TRUE(result) << result.error().toStdString();
    // The result is the snapshot that went in, not fresh geometry: after the move to 10, 20 and
    // the resize to 300 by 200 it still reports x 100 and width 800.
    EXPECT_EQ(*result, action.window);
    EXPECT_EQ(result->posX, 100);
    EXPECT_EQ(result->width, 800);
}

// In both desktops the move gets no frame to work with: one has no screens, the other fails the
// read of AXPosition on window 77. A move alone is run first to count its accessibility calls. A
// move and resize must then make no more calls, write nothing, count one run and still return the
// snapshot.
TEST_F(MoveResizeWindow, AMoveThatGivesNothingSkipsTheResizeWithoutError) {
    const struct {
        const char* name;
        const char* desktop;
    } cases[] = {
        {"no screen", R"({"screens": [], "applications": [{"bundleIdentifier":
            "com.example.mail", "name": "Mail", "running": true, "pid": 512,
            "windows": [{"number": 77, "title": "Inbox", "frame": [100, 50, 800, 600]}]}]})"},
        {"no frame", R"({"applications": [{"bundleIdentifier": "com.example.mail",
            "name": "Mail", "running": true, "pid": 512,
            "windows": [{"number": 77, "title": "Inbox", "frame": [100, 50, 800, 600]}],
            "faults": [{"element": "window:77", "attribute": "AXPosition", "error": -25204}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The accessibility calls of the move alone: moving and resizing makes no more, since
        // the resize is not attempted (it would read the window's frame again).
        loadDesktop(c.desktop);
        // Counts are reset after loading, so the calls loadDesktop makes itself stay out of the
        // comparison.
        desktop().resetCallCounts();
        ASSERT_TRUE(run(place(Manipulation::move, SizeUnit::pixels, 10, 20, 300, 200)));
        const auto moveAlone = desktop().callCounts();

        loadDesktop(c.desktop);
        desktop().resetCallCounts();
        const qint64 before = runCount();
        const auto action = place(Manipulation::moveAndResize, SizeUnit::pixels, 10, 20, 300, 200);
        EXPECT_EQ(run(action), action.window);
        EXPECT_TRUE(events("set").isEmpty());
        EXPECT_EQ(runCount() - before, 1);
        // Checking the copy count as well as the total means equal totals alone don't pass.
        EXPECT_EQ(desktop().callCounts().copy, moveAlone.copy);
        EXPECT_EQ(desktop().callCounts().total(), moveAlone.total());
    }
}

TEST_F(MoveResizeWindow, AClosedWindowIsNotFoundAndNotCounted) {
    const auto action = place(Manipulation::move, SizeUnit::pixels, 10, 20, 300, 200);
    // The window is closed after its snapshot was taken, so the lookup fails; the count staying at
    // 0 shows this action counts a run only once the window is found.
    closeWindow(77);
    EXPECT_EQ(run(action), std::unexpected(QString("The requested window couldn't be found")));
    EXPECT_EQ(runCount(), 0);
}

TEST_F(MoveResizeWindow, LogsTheIncomingSnapshot) {
    const auto action = place(Manipulation::resize, SizeUnit::percent, 0, 0, 50, 50);
    // The capture collects messages only while it exists, so it must be made before the run;
    // exactly one debug message comes under the action's category, and it is the snapshot's
    // description text.
    Platform::LogCapture capture;
    ASSERT_TRUE(run(action));
    const auto logged = capture.messages(Platform::LogLevel::debug, "WexoTvk_MoveResizeWindow");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], action.window.descriptionText());
}

TEST_F(MoveResizeWindow, SummaryOfEachManipulation) {
    // Symbols the sentence puts before each value, built from code points here only to match the
    // text.
    const QString x = QString::fromUcs4(U"\U0010010C");
    const QString y = QString::fromUcs4(U"\U00100BF4");
    const QString w = QString::fromUcs4(U"\U00100480");
    const QString h = QString::fromUcs4(U"\U0010047C");
    const auto& definition = WexoTvk_MoveResizeWindow::definition();
    const auto integer = [](qint64 value) { return Platform::IntentValue(value); };
    // One set of values serves all three cases; each case adds desiredManipulation to its own
    // copy.
    const Platform::ParameterValues values{
        {"window", Platform::IntentValueTraits<WindowEntity>::toValue(snapshot(77))},
        {"unit", Platform::IntentValueTraits<SizeUnit>::toValue(SizeUnit::percent)},
        {"posX", integer(10)},
        {"posY", integer(20)},
        {"width", integer(80)},
        {"height", integer(60)},
    };
    const struct {
        Manipulation manipulation;
        QString sentence;
    } cases[] = {
        {Manipulation::move, "Move window Mail: Inbox to\n" + x + "10percent  " + y + "20percent"},
        {Manipulation::resize,
         "Resize window Mail: Inbox to\n" + w + "80percent  " + h + "60percent"},
        {Manipulation::moveAndResize, "Move and resize window Mail: Inbox to\n" + x +
                                          "10percent  " + y + "20percent\n" + w + "80percent  " +
                                          h + "60percent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Platform::rawValue(c.manipulation).toStdString());
        auto given = values;
        given["desiredManipulation"] =
            Platform::IntentValueTraits<Manipulation>::toValue(c.manipulation);
        const auto summary = definition.summary(given);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->sentenceText(definition), c.sentence);
        // Every parameter appears inside the sentence, so none is left over as a further
        // parameter.
        EXPECT_TRUE(summary->furtherParameters.empty());
    }
    // Without values the slots show their titles; pixels follow the numbers as well.
    auto pixels = values;
    pixels["unit"] = Platform::IntentValueTraits<SizeUnit>::toValue(SizeUnit::pixels);
    pixels.erase("posY");
    // These values carry no desiredManipulation and the sentence comes out as a move; the erased
    // posY shows as its title, "Position Y", still followed by the unit.
    const auto summary = definition.summary(pixels);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->sentenceText(definition),
              "Move window Mail: Inbox to\n" + x + "10pixels  " + y + "Position Ypixels");
}

}  // namespace
