/*
 * Tests the maximize action, which presses a window's zoom button only when the window's maximized
 * state differs from the one asked for. A window counts as maximized when its frame fills the main
 * screen's usable area; a small shortfall in size is allowed, but an offset origin is not. Without
 * a main screen no window counts as maximized. The tests read pressed buttons from the desktop
 * journal and check frames before and after zooming, skipped windows whose zoom button is missing,
 * not an element or fails to press, debug logging of every input entity, and the uncounted
 * not-found error.
 */
#include "Actions/Windows/MaximizeWindows.h"
#include "Platform/Log/LogCapture.h"
#include "WindowStateFixture.h"

namespace {

using State = WexoTvk_MaximizeWindows::WindowMaximizeSelection;

class MaximizeWindows : public WindowStateFixture {
protected:
    // Takes snapshots already captured, so closing a window afterwards tests what the action does
    // with stale input.
    static WexoTvk_MaximizeWindows maximize(std::vector<WindowEntity> windows, State state) {
        WexoTvk_MaximizeWindows action;
        action.windows = std::move(windows);
        action.desiredState = state;
        return action;
    }
    // Gives the element path that the journal records for a zoom button, for example
    // "window:77/zoomButton".
    static QString zoomButton(std::uint32_t number) {
        return QStringLiteral("window:%1/zoomButton").arg(number);
    }
};

TEST_F(MaximizeWindows, PressesTheZoomButtonOnlyWhenTheStateMustChange) {
    // 77 does not fill the usable area; 83 fills it exactly; 84 falls short within the
    // leniency; 85 fills it but is 1 point off its origin, so it does not count.
    const struct {
        const char* name;
        State state;
        QStringList pressed;
    } cases[] = {
        {"maximize", State::enable, {zoomButton(77), zoomButton(85)}},
        {"restore", State::disable, {zoomButton(83), zoomButton(84)}},
        {"toggle", State::toggle, {zoomButton(77), zoomButton(83), zoomButton(84), zoomButton(85)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is cleared so that `touched("press")` sees only this case's presses.
        desktop().clearJournal();
        const qint64 before = runCount();
        const auto result = run(maximize(snapshots({77, 83, 84, 85}), c.state));
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(*result, true);
        EXPECT_EQ(touched("press"), c.pressed);
        EXPECT_EQ(runCount() - before, 1);
        // The presses changed the frames, so the desktop is reloaded to give the next case the
        // original frames.
        loadDesktop(windowStateDesktop);
    }
}

TEST_F(MaximizeWindows, ZoomAndUnzoomChangeTheFrames) {
    // Toggle zooms 77, which isn't maximized, to the usable area 0,25,1440,875, and restores the
    // maximized 83 to its remembered 200,150,640,480.
    ASSERT_TRUE(run(maximize(snapshots({77, 83}), State::toggle)));
    EXPECT_EQ(frameOf(77), frame(0, 25, 1440, 875));
    EXPECT_EQ(frameOf(83), frame(200, 150, 640, 480));
    // And back: the zoomed window remembered where it came from.
    ASSERT_TRUE(run(maximize(snapshots({77}), State::disable)));
    EXPECT_EQ(frameOf(77), frame(100, 50, 800, 600));
}

TEST_F(MaximizeWindows, SkipsAWindowWithoutAZoomButton) {
    // Window 86 has no zoom button, so it is passed over with its frame unchanged; 77 after it is
    // still pressed, and the result is still true.
    const auto result = run(maximize(snapshots({86, 77}), State::enable));
    EXPECT_EQ(result, true);
    EXPECT_EQ(touched("press"), QStringList{zoomButton(77)});
    EXPECT_EQ(frameOf(86), frame(400, 300, 300, 200));
}

// A zoom button that reads as something else, or whose press fails, is passed over without an
// error; the windows after it are still zoomed.
TEST_F(MaximizeWindows, SkipsAZoomButtonThatIsNoElementOrWillNotPress) {
    const struct {
        const char* name;
        const char* fault;
    } cases[] = {
        {"not an element",
         R"({"element": "window:77", "attribute": "AXZoomButton", "value": "zoom"})"},
        {"the press fails",
         R"({"element": "window:77/zoomButton", "attribute": "*", "error": -25204})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is spliced in at the front of the fixture desktop's fault list by replacing
        // text, so that desktop must contain the exact text `"faults": [`.
        loadDesktop(
            QString::fromUtf8(windowStateDesktop)
                .replace(R"("faults": [)", QStringLiteral(R"("faults": [%1, )").arg(c.fault)));
        const qint64 before = runCount();
        const auto result = run(maximize(snapshots({77, 85}), State::enable));
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(*result, true);
        // Only 85 is pressed; 77 keeps its frame, and 85 is zoomed to the usable area.
        EXPECT_EQ(touched("press"), QStringList{zoomButton(85)});
        EXPECT_EQ(frameOf(77), frame(100, 50, 800, 600));
        EXPECT_EQ(frameOf(85), frame(0, 25, 1440, 875));
        EXPECT_EQ(runCount() - before, 1);
    }
}

TEST_F(MaximizeWindows, WithoutAScreenNothingCountsAsMaximized) {
    // Without a main screen no window is maximized: maximize presses, restore does not.
    loadDesktop(R"({"screens": [], "applications": [{"bundleIdentifier": "com.example.mail",
        "name": "Mail", "running": true, "pid": 512,
        "windows": [{"number": 77, "title": "Inbox", "frame": [0, 25, 1440, 875]}]}]})");
    // With no screens, 77 doesn't count as maximized even though its frame matches the usable area
    // seen elsewhere, so "disable" has nothing to press.
    ASSERT_TRUE(run(maximize(snapshots({77}), State::disable)));
    EXPECT_TRUE(touched("press").isEmpty());
    ASSERT_TRUE(run(maximize(snapshots({77}), State::enable)));
    EXPECT_EQ(touched("press"), QStringList{zoomButton(77)});
}

TEST_F(MaximizeWindows, LogsEveryInputEntityAndAnswersTrue) {
    // 79 is closed after its snapshot is taken, yet it is still logged and the answer is still
    // true.
    const auto input = snapshots({77, 79});
    closeWindow(79);
    Platform::LogCapture capture;
    EXPECT_EQ(run(maximize(input, State::enable)), true);
    const auto logged = capture.messages(Platform::LogLevel::debug, "WexoTvk_MaximizeWindows");
    // Each input entity is logged once, in input order; the closed one is logged from its
    // snapshot, which is why its title Palette appears.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_TRUE(logged[0].contains(input[0].id.toString()));
    EXPECT_TRUE(logged[1].contains(input[1].id.toString()));
    EXPECT_TRUE(logged[1].contains("Palette"));
}

TEST_F(MaximizeWindows, NothingToActOnIsNotFoundAndNotCounted) {
    const auto closed = snapshots({77});
    closeWindow(77);
    // An empty list and a list whose only window is closed both give the not-found error, press
    // nothing and count no run.
    for (const auto& windows : {std::vector<WindowEntity>{}, closed}) {
        SCOPED_TRACE(windows.size());
        EXPECT_EQ(run(maximize(windows, State::toggle)),
                  std::unexpected(QString("The requested window couldn't be found")));
    }
    EXPECT_TRUE(touched("press").isEmpty());
    EXPECT_EQ(runCount(), 0);
}

TEST_F(MaximizeWindows, SummaryLeadsWithTheChosenState) {
    const auto& definition = WexoTvk_MaximizeWindows::definition();
    const auto summary = definition.summary(
        {{"desiredState", Platform::IntentValueTraits<State>::toValue(State::toggle)},
         {"windows",
          Platform::IntentValueTraits<std::vector<WindowEntity>>::toValue(snapshots({77}))}});
    ASSERT_TRUE(summary);
    // The chosen state leads the sentence, followed by each window's display text.
    EXPECT_EQ(summary->sentenceText(definition), "Toggle maximize state of window(s) Mail: Inbox");
}

}  // namespace
