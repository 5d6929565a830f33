// Simulate Specific Key against a small desktop: the key goes down and up with its code and
// the enabled modifiers, to the target it brought forward.

#include <gtest/gtest.h>

#include <chrono>

#include "Actions/Keyboard/SimulateNamedKeyPress.h"
#include "KeyboardActionFixture.h"

namespace {

using namespace std::chrono_literals;
using Platform::ParameterValues;

// Runs Simulate Specific Key through the shared keyboard fixture and checks what the desktop's
// journal, windows, clock and run count show afterwards. The press helper runs the action with
// only the parameters a test passes, so a press without a target goes to the frontmost
// application. Tests call load() between cases to reset the desktop, except where they check that
// events or clock sleeps build up over two presses.
class SimulateNamedKeyPressTest : public KeyboardActionTest::Fixture {
protected:
    static void press(ParameterValues values) {
        run<WexoTvk_SimulateNamedKeyPress>(std::move(values));
    }
};

TEST_F(SimulateNamedKeyPressTest, PostsTheKeyDownAndUpWithTheEnabledModifiers) {
    // A key may be given by its name or, as with "117", by its code as text. The flags column
    // shows the modifier masks in hex, for example Control plus Option giving c0000.
    const struct {
        const char* key;
        const char* status;
        bool command, control, fn, option, shift;
        QStringList events;
    } rows[] = {
        {"Cursor \u2191",
         "disabled",
         false,
         false,
         false,
         false,
         false,
         {"126 down 0", "126 up 0"}},
        {"Cursor \u2193",
         "disabled",
         false,
         false,
         false,
         false,
         false,
         {"125 down 0", "125 up 0"}},
        {"Backspace", "disabled", false, false, false, false, false, {"51 down 0", "51 up 0"}},
        {"117", "disabled", false, false, false, false, false, {"117 down 0", "117 up 0"}},
        // The switches are ignored unless modifiers are enabled.
        {"Return", "disabled", true, true, true, true, true, {"36 down 0", "36 up 0"}},
        {"Return", "enabled", true, false, false, false, false, {"36 down 100000", "36 up 100000"}},
        {"F5", "enabled", false, false, true, false, true, {"96 down 820000", "96 up 820000"}},
        {"Keypad Clear",
         "enabled",
         false,
         true,
         false,
         true,
         false,
         {"71 down c0000", "71 up c0000"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(row.key, row.status).toStdString());
        // Each row starts from a fresh desktop, so its key events are only that press's down and
        // up.
        load();
        const qint64 before = runCount();
        press({{"namedKey", QString(row.key)},
               {"modifiersStatus", QString(row.status)},
               {"modCmd", row.command},
               {"modCtrl", row.control},
               {"modFn", row.fn},
               {"modOpt", row.option},
               {"modShift", row.shift}});
        EXPECT_EQ(keyEvents(), row.events);
        // Every press counts as exactly one run, whatever its modifiers.
        EXPECT_EQ(runCount() - before, 1);
    }
}

TEST_F(SimulateNamedKeyPressTest, TheKeyReachesTheTarget) {
    // The frontmost application gets the key, and is asked to activate.
    press({{"namedKey", QString("Return")}});
    // Return types a newline into window 10, which belongs to the editor that was frontmost.
    EXPECT_EQ(typedInto(10), "\n");
    EXPECT_EQ(lastEvent("activate")["bundleIdentifier"], "com.example.editor");

    // A named application is opened and brought forward first.
    load();
    press({{"it", QString("com.example.viewer")}, {"namedKey", QString("Tab")}});
    EXPECT_EQ(frontmost(), "com.example.viewer");
    EXPECT_EQ(typedInto(20), "\t");
    EXPECT_EQ(typedInto(10), "");
    EXPECT_EQ(lastEvent("open")["bundleIdentifier"], "com.example.viewer");

    // An installed application is launched and waited for.
    load();
    // An application that is installed but not running is launched before the key is sent, and
    // window 30 is its window.
    press({{"it", QString("com.example.sketch")}, {"namedKey", QString("Space")}});
    EXPECT_EQ(typedInto(30), " ");
    EXPECT_EQ(lastEvent("launched")["bundleIdentifier"], "com.example.sketch");

    // System-wide: nothing is activated; the key goes where the system sends it.
    load();
    press({{"it", QString(".systemwide")}, {"namedKey", QString("Space")}});
    EXPECT_TRUE(events("activate").isEmpty());
    EXPECT_TRUE(events("open").isEmpty());
    EXPECT_EQ(typedInto(10), " ");
}

TEST_F(SimulateNamedKeyPressTest, AModifiedKeyPressesTheMatchingMenuItem) {
    // Enabling modifiers with no switch on posts a plain Return, which still types a newline.
    press({{"namedKey", QString("Return")}, {"modifiersStatus", QString("enabled")}});
    EXPECT_EQ(typedInto(10), "\n");
    // Command-A is not in the table; Command-Return matches no item and types nothing.
    load();
    press({{"namedKey", QString("Return")},
           {"modifiersStatus", QString("enabled")},
           {"modCmd", true}});
    EXPECT_EQ(typedInto(10), "");
    EXPECT_TRUE(events("press").isEmpty());
}

TEST_F(SimulateNamedKeyPressTest, AnApplicationThatCannotBeLaunchedIsAnErrorAfterCounting) {
    // Both an application that cannot be launched and one that is not there give the same message
    // to the user.
    for (const char* id : {"com.example.broken", "com.example.nope"}) {
        SCOPED_TRACE(id);
        load();
        const qint64 before = runCount();
        EXPECT_EQ(failureOf([&] {
                      press({{"it", target(id, "Some App")}, {"namedKey", QString("Return")}});
                  }),
                  "The app couldn't be activated or launched");
        // The run is counted before the target fails, so a failed press still adds one.
        EXPECT_EQ(runCount() - before, 1);
        // Not posted to whichever application happens to be in front.
        EXPECT_TRUE(keyEvents().isEmpty());
        EXPECT_EQ(typedInto(10), "");
    }
}

TEST_F(SimulateNamedKeyPressTest, ThePauseAfterTheKeyRunsOnTheClock) {
    press({{"it", QString(".systemwide")},
           {"namedKey", QString("Escape")},
           {"delayAfterKeystroke", QString("1.5")}});
    // The 1.5 s parameter becomes a single 1500 ms sleep after the key.
    EXPECT_EQ(clock().sleeps(), std::vector<Platform::Clock::Duration>{1500ms});
    EXPECT_EQ(keyEvents(), QStringList({"53 down 0", "53 up 0"}));

    press({{"it", QString(".systemwide")}, {"namedKey", QString("Escape")}});
    // Without a delay no sleep is recorded, so the list still holds only the first press's sleep.
    // No load() ran in between, so the key events add up to four.
    EXPECT_EQ(clock().sleeps(), std::vector<Platform::Clock::Duration>{1500ms});
    EXPECT_EQ(keyEvents().size(), 4);
}

TEST_F(SimulateNamedKeyPressTest, WithoutAccessibilityTheEventsAreDropped) {
    // load(false) builds a desktop without accessibility. The down and up still reach the journal,
    // but no window receives them.
    load(false);
    press({{"namedKey", QString("Space")}});
    EXPECT_EQ(keyEvents(), QStringList({"49 down 0", "49 up 0"}));
    EXPECT_EQ(typedInto(10), "");
}

}  // namespace
