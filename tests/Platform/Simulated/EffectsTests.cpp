/*
 * Checks that accessibility actions and attribute writes on a simulated desktop are written to a
 * journal and change the desktop's JSON state. The fixture loads a two-screen desktop, and each
 * test acts through the platform accessibility and workspace calls. Tests then read back the
 * journal and the application, window and screen objects. Effects covered are close, minimize,
 * zoom, new window, raise, menu picks, geometry writes and activation. Refused writes and disabled
 * controls must leave both the state and the journal as they were.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Workspace/Workspace.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;

// Two screens: the main (first) one's usable area starts 25 points below the top.
const char* const editorDesktop = R"({
  "screens": [ { "frame": [0, 0, 1440, 900], "visibleFrame": [0, 0, 1440, 875] },
               { "frame": [1440, 0, 1920, 1080], "visibleFrame": [1440, 0, 1920, 1055] } ],
  "frontmost": "com.example.other",
  "applications": [
    { "bundleIdentifier": "com.example.editor", "running": true, "pid": 600,
      "windows": [
        { "number": 10, "title": "One", "frame": [100, 50, 800, 600], "children": [
          { "role": "AXGroup", "children": [
            { "role": "AXButton", "title": "Close", "press": "closeWindow" },
            { "role": "AXButton", "title": "Off", "enabled": false, "press": "closeWindow" } ] },
          { "role": "AXButton", "title": "Shrink", "press": "minimizeWindow" },
          { "role": "AXButton", "title": "Grow", "press": "zoomWindow" },
          { "role": "AXButton", "title": "More", "press": "newWindow" },
          { "role": "AXStaticText", "value": "label" } ] },
        { "number": 11, "title": "Two", "frame": [200, 100, 500, 400] },
        { "number": 12, "title": "Three", "frame": [300, 150, 500, 400], "zoomButton": false }
      ],
      "mainWindow": 10, "focusedWindow": 10,
      "menuBar": [ { "title": "Window", "items": [
        { "title": "Minimize", "press": "minimizeWindow" },
        { "title": "Arrange", "items": [ { "title": "Tile", "enabled": false, "press": "zoomWindow" } ] } ] } ] },
    { "bundleIdentifier": "com.example.other", "running": true, "pid": 601 }
  ]
})";

// Every test starts from editorDesktop; tests that call loadDesktop replace it for the rest of
// that test.
class EffectsTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { loadDesktop(editorDesktop); }
    // Returns the status instead of checking it, so tests can assert on success or on the error a
    // press yields.
    AXError press(const QString& path) { return axPerformAction(element(path), "AXPress"); }
    // Lists window numbers in the order the application's "windows" array holds them, so tests can
    // see reordering as well as removal. Closing, new windows and raising all change this order.
    QJsonArray windowNumbers() {
        QJsonArray numbers;
        for (const auto& w : application("com.example.editor")["windows"].toArray())
            numbers.append(w.toObject()["number"]);
        return numbers;
    }
};

// Closing window 10 removes it from {10, 11, 12}, and the main and focused roles pass to 11, the
// next window in order; window 11 must still answer reads afterwards.
TEST_F(EffectsTest, PressingAButtonJournalsItAndRunsItsEffectOnItsWindow) {
    EXPECT_EQ(press("window:10/button:Close"), AXError::success);
    EXPECT_EQ(lastEvent("press")["element"], "window:10/button:Close");
    EXPECT_EQ(windowNumbers(), (QJsonArray{11, 12}));
    EXPECT_EQ(application("com.example.editor")["mainWindow"], 11);
    EXPECT_EQ(application("com.example.editor")["focusedWindow"], 11);
    AXValue value;
    EXPECT_EQ(axCopyAttributeValue(element("window:11"), "AXTitle", value), AXError::success);
}

// "element:N" counts descendants depth-first: 0 the disabled OK, 1 the group, 2 the nested OK, 3
// Cancel. The journal names a button by its title only when that title is unique, and otherwise
// falls back to its index.
TEST_F(EffectsTest, TheJournalNamesExactlyTheButtonPressed) {
    loadDesktop(R"({"applications": [{"running": true, "windows": [{"number": 5, "children": [
        {"role": "AXButton", "title": "OK", "enabled": false},
        {"role": "AXGroup", "children": [{"role": "AXButton", "title": "OK"}]},
        {"role": "AXButton", "title": "Cancel"}]}]}]})");
    // Each case pairs an element resolved by index with the path the journal is expected to record
    // for it.
    const struct {
        const char* name;
        AXElement pressed;
        QString journaled;
    } cases[] = {
        // Two buttons share "OK": a title would name the first of them.
        {"first of a shared title", element("window:5/element:0"), "window:5/element:0"},
        {"second of a shared title", element("window:5/element:2"), "window:5/element:2"},
        {"a title of its own", element("window:5/element:3"), "window:5/button:Cancel"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case name, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(axPerformAction(c.pressed, "AXPress"), AXError::success);
        EXPECT_EQ(lastEvent("press")["element"], c.journaled);
    }
    // Both path forms must resolve to the same element, so the title form and the index form can
    // be used interchangeably.
    EXPECT_EQ(element("window:5/button:Cancel"), element("window:5/element:3"));
}

// A disabled button still answers success and is journaled; only its effect is skipped, so the
// window list stays {10, 11, 12}.
TEST_F(EffectsTest, ADisabledButtonIsJournaledButDoesNothing) {
    EXPECT_EQ(press("window:10/button:Off"), AXError::success);
    EXPECT_EQ(lastEvent("press")["element"], "window:10/button:Off");
    EXPECT_EQ(windowNumbers(), (QJsonArray{10, 11, 12}));
}

// Handles are taken before the close, so after it they refer to removed elements and must answer
// invalidUIElement rather than acting on some other window.
TEST_F(EffectsTest, ElementsOfAClosedWindowAreInvalid) {
    const AXElement close = element("window:10/button:Close");
    const AXElement window = element("window:10");
    press("window:10/button:Close");
    AXValue value;
    EXPECT_EQ(axCopyAttributeValue(window, "AXTitle", value), AXError::invalidUIElement);
    EXPECT_EQ(axPerformAction(close, "AXPress"), AXError::invalidUIElement);
}

// Minimizing keeps window 10 in the list but hands the main role to 11.
TEST_F(EffectsTest, MinimizeAndNewWindowEffects) {
    press("window:10/button:Shrink");
    EXPECT_EQ(window(10)["minimized"], true);
    EXPECT_EQ(application("com.example.editor")["mainWindow"], 11);

    // The new window is numbered 13, one above the highest existing number, and goes first in the
    // order. Its frame is window 10's moved 22 points right and down: 100+22=122 and 50+22=72, at
    // the same 800x600 size.
    press("window:10/button:More");
    EXPECT_EQ(windowNumbers(), (QJsonArray{13, 10, 11, 12}));
    EXPECT_EQ(window(13)["title"], "Untitled");
    EXPECT_EQ(window(13)["frame"].toArray(), (QJsonArray{122, 72, 800, 600}));
    EXPECT_EQ(application("com.example.editor")["focusedWindow"], 13);
}

// Zooming fills the main screen's visible frame in top-down coordinates: y = 900 - (0 + 875) = 25.
// A second zoom restores the saved frame.
TEST_F(EffectsTest, ZoomGoesToTheMainScreensUsableAreaAndBack) {
    press("window:10/button:Grow");
    EXPECT_EQ(window(10)["frame"].toArray(), (QJsonArray{0, 25, 1440, 875}));
    // "zoomButton" addresses the window's own zoom button, which works even without a child button
    // and is journaled under that path.
    press("window:10/zoomButton");
    EXPECT_EQ(window(10)["frame"].toArray(), (QJsonArray{100, 50, 800, 600}));
    EXPECT_EQ(lastEvent("press")["element"], "window:10/zoomButton");

    AXValue zoom;
    // The zoom button can also be reached through the AXZoomButton attribute. The frame in effect
    // before zooming is kept as "unzoomedFrame" until the window is unzoomed.
    ASSERT_EQ(axCopyAttributeValue(element("window:11"), "AXZoomButton", zoom), AXError::success);
    EXPECT_EQ(axPerformAction(std::get<AXElement>(zoom), "AXPress"), AXError::success);
    EXPECT_EQ(window(11)["frame"].toArray(), (QJsonArray{0, 25, 1440, 875}));
    EXPECT_EQ(window(11)["unzoomedFrame"].toArray(), (QJsonArray{200, 100, 500, 400}));
}

// The second screen is flagged main, so zoom targets its visible frame even though the first
// screen is primary.
TEST_F(EffectsTest, ZoomOnAMainScreenThatIsNotThePrimaryOne) {
    loadDesktop(R"({"screens": [
        {"frame": [0, 0, 1440, 900], "visibleFrame": [0, 0, 1440, 875]},
        {"frame": [1440, 0, 1920, 1080], "visibleFrame": [1440, 0, 1920, 1055], "main": true}],
      "applications": [{"running": true, "windows": [{"number": 4, "frame": [1500, 10, 300, 200]}]}]})");
    press("window:4/zoomButton");
    // Measured from the primary screen's top: the taller screen reaches 155 points above it.
    EXPECT_EQ(window(4)["frame"].toArray(), (QJsonArray{1440, -155, 1920, 1055}));
    // Zooming must not move the main flag when the desktop is serialized.
    EXPECT_EQ(desktop().toJson()["screens"].toArray()[1].toObject()["main"], true);
}

// AXPick on a submenu is journaled as "pick". The disabled Tile item leaves window 10's frame
// alone, and Minimize acts on the focused window 10.
TEST_F(EffectsTest, MenuItemsActOnTheFocusedWindowAndPickIsJournaled) {
    EXPECT_EQ(axPerformAction(element("menu:com.example.editor:Window/Arrange"), "AXPick"),
              AXError::success);
    EXPECT_EQ(lastEvent("pick")["element"], "menu:com.example.editor:Window/Arrange");
    press("menu:com.example.editor:Window/Arrange/Tile");  // disabled
    EXPECT_EQ(window(10)["frame"].toArray(), (QJsonArray{100, 50, 800, 600}));
    press("menu:com.example.editor:Window/Minimize");
    EXPECT_EQ(window(10)["minimized"], true);
    EXPECT_EQ(lastEvent("press")["element"], "menu:com.example.editor:Window/Minimize");
}

// Raising window 12 moves it to the front of {10, 11, 12} and gives it the main and focused roles.
// It must not make its application frontmost or journal an "activate".
TEST_F(EffectsTest, RaiseReordersAndFocusesWithoutActivating) {
    EXPECT_EQ(axPerformAction(element("window:12"), "AXRaise"), AXError::success);
    EXPECT_EQ(windowNumbers(), (QJsonArray{12, 10, 11}));
    EXPECT_EQ(application("com.example.editor")["mainWindow"], 12);
    EXPECT_EQ(application("com.example.editor")["focusedWindow"], 12);
    EXPECT_EQ(desktop().toJson()["frontmost"], "com.example.other");
    EXPECT_EQ(lastEvent("raise")["element"], "window:12");
    EXPECT_TRUE(events("activate").isEmpty());
}

// Position and size are written separately and combine into one frame. Five writes give five "set"
// events in call order: a point or size is journaled as a two-number array and a Boolean as
// itself.
TEST_F(EffectsTest, SettingAttributesMovesResizesMinimizesAndIsJournaled) {
    const AXElement w = element("window:11");
    EXPECT_EQ(axSetAttributeValue(w, "AXPosition", axValueCreatePoint({5, 30})), AXError::success);
    EXPECT_EQ(axSetAttributeValue(w, "AXSize", axValueCreateSize({640, 480})), AXError::success);
    EXPECT_EQ(window(11)["frame"].toArray(), (QJsonArray{5, 30, 640, 480}));
    EXPECT_EQ(axSetAttributeValue(w, "AXMinimized", true), AXError::success);
    EXPECT_EQ(window(11)["minimized"], true);
    EXPECT_EQ(axSetAttributeValue(w, "AXMinimized", false), AXError::success);
    EXPECT_EQ(window(11)["minimized"], false);
    EXPECT_EQ(axSetAttributeValue(w, "AXMain", true), AXError::success);
    EXPECT_EQ(application("com.example.editor")["mainWindow"], 11);

    const QJsonArray sets = events("set");
    ASSERT_EQ(sets.size(), 5);
    EXPECT_EQ(sets[0].toObject(), (QJsonObject{{"event", "set"},
                                               {"element", "window:11"},
                                               {"attribute", "AXPosition"},
                                               {"value", QJsonArray{5, 30}}}));
    EXPECT_EQ(sets[1].toObject()["value"], (QJsonArray{640, 480}));
    EXPECT_EQ(sets[2].toObject()["value"], true);
}

// A string for AXPosition is the wrong type, so it is illegalArgument, while AXTitle cannot be
// written at all, so it is attributeUnsupported. Depth-first, element:6 of window 10 is the static
// text, which has no press action. None of these reach the journal.
TEST_F(EffectsTest, WritesThatDoNotFitAreRefusedAndNotJournaled) {
    const AXElement w = element("window:11");
    EXPECT_EQ(axSetAttributeValue(w, "AXPosition", QString("here")), AXError::illegalArgument);
    EXPECT_EQ(axSetAttributeValue(w, "AXTitle", QString("New")), AXError::attributeUnsupported);
    EXPECT_EQ(axPerformAction(element("window:10/element:6"), "AXPress"),
              AXError::actionUnsupported);
    EXPECT_EQ(axPerformAction(w, "AXPick"), AXError::actionUnsupported);
    EXPECT_TRUE(events("set").isEmpty());
    EXPECT_TRUE(events("press").isEmpty());
}

// Infinite or NaN coordinates in either component are refused before the frame changes or a "set"
// is journaled.
TEST_F(EffectsTest, GeometryThatIsNotFiniteIsRefused) {
    const double huge = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const AXElement w = element("window:11");
    EXPECT_EQ(axSetAttributeValue(w, "AXPosition", axValueCreatePoint({huge, 0})),
              AXError::illegalArgument);
    EXPECT_EQ(axSetAttributeValue(w, "AXPosition", axValueCreatePoint({0, nan})),
              AXError::illegalArgument);
    EXPECT_EQ(axSetAttributeValue(w, "AXSize", axValueCreateSize({huge, 10})),
              AXError::illegalArgument);
    EXPECT_EQ(axSetAttributeValue(w, "AXSize", axValueCreateSize({10, nan})),
              AXError::illegalArgument);
    EXPECT_EQ(window(11)["frame"].toArray(), (QJsonArray{200, 100, 500, 400}));
    EXPECT_TRUE(events("set").isEmpty());

    // A usable area whose top overflows: the zoom button is pressed but the window stays.
    loadDesktop(
        R"({"screens": [{"frame": [0, 0, 1440, 1.7e308], "visibleFrame": [0, -1.7e308, 1440, 875]}],
      "applications": [{"running": true, "windows": [{"number": 4, "frame": [10, 20, 300, 200]}]}]})");
    // Here the top-down y is 1.7e308 - (-1.7e308 + 875), which overflows to infinity. The press
    // still succeeds, but neither a new frame nor an "unzoomedFrame" is stored.
    EXPECT_EQ(press("window:4/zoomButton"), AXError::success);
    EXPECT_EQ(window(4)["frame"].toArray(), (QJsonArray{10, 20, 300, 200}));
    EXPECT_FALSE(window(4).contains("unzoomedFrame"));
}

TEST_F(EffectsTest, ActivationBringsAnApplicationToTheFront) {
    // The editor is the first running application, with pid 600. Activating it makes it frontmost
    // in place of com.example.other and journals its bundle identifier.
    const auto editor = workspace()->runningApplications()[0];
    EXPECT_TRUE(editor->activate());
    EXPECT_EQ(workspace()->frontmostApplication()->processIdentifier(), 600);
    EXPECT_EQ(lastEvent("activate")["bundleIdentifier"], "com.example.editor");
}

}  // namespace
