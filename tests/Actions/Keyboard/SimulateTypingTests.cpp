// Simulate Typing against a small desktop: the text arrives exactly as given in the target's
// focused text element, modifiers count only when enabled, long modified texts are confirmed
// first, and a failed script reaches the user.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Actions/Keyboard/KeystrokeScript.h"
#include "Actions/Keyboard/SimulateTyping.h"
#include "Core/Scripting/Quillrun.h"
#include "Core/Services/WexoApp.h"
#include "KeyboardActionFixture.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Scripting/ScriptInterpreter.h"

namespace {

using namespace std::chrono_literals;
using Platform::IntentValue;
using Platform::ParameterValues;

// Runs Simulate Typing through the shared keyboard fixture and checks the text, journal, clock,
// log, permissions and run count on the desktop afterwards. One test skips the action and drives
// the keystroke script through the runner and a step-limited interpreter. The helpers pass
// parameters and an optional confirmation handler to the action, and typingFailure gives back what
// failureOf reports for a failed run. Table rows call load() first, so each row starts from the
// same desktop: window 10 belongs to the frontmost application, window 20 to the viewer and window
// 30 to the installed application.
class SimulateTypingTest : public KeyboardActionTest::Fixture {
protected:
    static void type(ParameterValues values, Platform::ConfirmationHandler confirm = {}) {
        run<WexoTvk_SimulateTyping>(std::move(values), std::move(confirm));
    }
    static std::optional<QString> typingFailure(ParameterValues values,
                                                Platform::ConfirmationHandler confirm = {}) {
        return failureOf([&] { type(std::move(values), std::move(confirm)); });
    }
};

// Quotes, backslashes, blank lines, a "--" line, blanks around line breaks, text that looks
// like the script's own words, non-ASCII and a last line starting with "--".
const QString trickyText =
    "He said \"hi\" \\ back\n\n  -- not a comment\n\treturn success(\n"
    "end tell \u00E9\u00FC \U0001F600 \u4E2D\n\n--";

TEST_F(SimulateTypingTest, TypesAnyTextExactlyIntoEachTarget) {
    const struct {
        const char* target;
        quint32 window;
    } rows[] = {{".focussed", 10}, {".systemwide", 10}, {"com.example.viewer", 20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        load();
        const qint64 before = runCount();
        type({{"it", QString(row.target)}, {"characters", trickyText}});
        EXPECT_EQ(typedInto(row.window), trickyText);
        // The other window must stay empty, so the text never lands in two places.
        EXPECT_EQ(typedInto(row.window == 10 ? 20 : 10), "");
        EXPECT_EQ(runCount() - before, 1);
    }
    // The named application was brought to the front first.
    EXPECT_EQ(frontmost(), "com.example.viewer");
    EXPECT_EQ(lastEvent("activate")["bundleIdentifier"], "com.example.viewer");
}

// Every text arrives as it was given, character for character: script syntax, lines the
// runner would drop from a script, characters of several code points, U+0000 and a long text.
TEST_F(SimulateTypingTest, TypedTextArrivesExactly) {
    const QString emoji = QStringLiteral(
        "\U0001F44D\U0001F3FD \U0001F469\u200D\U0001F469\u200D\U0001F467 \U0001F1E9\U0001F1EA "
        "\u2764\uFE0F");
    // Combining accents and Hangul jamo, where several code points make one visible character.
    const QString combining = QStringLiteral("e\u0301 a\u0308\u0323 \u1100\u1161\u11A8");
    QString withNul = QStringLiteral("a b");
    // The blank in "a b" is replaced by U+0000, which gives a three-character text with an
    // embedded NUL.
    withNul[1] = QChar(u'\0');
    QString mixed = trickyText + emoji + combining + withNul;
    // The long row repeats the mixed text just enough times and then cuts it to exactly 100,000
    // UTF-16 units.
    const struct {
        const char* name;
        QString text;
    } rows[] = {
        {"quotes and backslashes", "\"\" \\\" \\ \\\\n \"end\\"},
        {"comment lines", "--\n-- a\n  --b\n\n\n(* c *)\n# d\n--"},
        {"emoji with modifiers", emoji},
        {"combining marks", combining},
        {"NUL", withNul},
        {"100,000 characters", mixed.repeated(100'000 / mixed.size() + 1).left(100'000)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        load();
        type({{"characters", row.text}});
        // EXPECT_TRUE on == is used, so a mismatch prints no text, even for the 100,000-unit row.
        EXPECT_TRUE(typedInto(10) == row.text);
    }
}

// The step limit grows with the text, so the typing loop ends only when every character is
// typed, however low the limit for scripts without input.
TEST_F(SimulateTypingTest, TheTypingLoopNeverReachesTheStepLimit) {
    Quillrun runner;
    // The script is built for the focussed target with no modifiers, no activation line and no
    // delay, and it is then loaded into an interpreter limited to 100 steps.
    runner.appleScript = KeystrokeScript::wrapForTarget(
        KeystrokeScript::keystrokeBody({}, QString(), 0), InteractionTarget::focussedID);
    runner.argsSorted = {{KeystrokeScript::inputTextKey, QString()},
                         {KeystrokeScript::targetNameKey, QString()}};
    Platform::ScriptLimits limits;
    limits.maxSteps = 100;
    Platform::ScriptInterpreter interpreter(limits);
    interpreter.load(runner.buildScript());
    const QString text = QStringLiteral("abc").repeated(1000);
    // Typing 3,000 characters needs far more than 100 loop passes, yet the whole text arrives.
    interpreter.call("runWithVariables", {text, QString()});
    EXPECT_EQ(typedInto(10), text);
}

TEST_F(SimulateTypingTest, TheTextAndTargetNameAreTheRunnersArguments) {
    Platform::LogCapture log;
    type({{"it", QString("com.example.viewer")}, {"characters", QString("hi")}});
    // The runner's debug log shows the arguments by name and the positional parameters in the same
    // sorted order. The target name passed is the application's name, Viewer, not its identifier.
    const auto lines = log.messages(Platform::LogLevel::debug, "Quillrun");
    EXPECT_NE(std::ranges::find(lines,
                                "Arguments: [\"inputText\": \"hi\", \"targetName\": "
                                "\"Viewer\"]"),
              lines.end());
    EXPECT_NE(std::ranges::find(lines, "Parameters: [\"hi\", \"Viewer\"]"), lines.end());
}

TEST_F(SimulateTypingTest, EveryCharacterIsAKeyDownAndUp) {
    type({{"characters", QString("aB \u00E9")}});
    // "B" is code 11 with the shift flag, and space is code 49. é has no key of its own, so it is
    // sent as code 0 with no flags and carries the character in the event.
    EXPECT_EQ(keyEvents(),
              QStringList({"0 down 0", "0 up 0", "11 down 20000", "11 up 20000", "49 down 0",
                           "49 up 0", "0 down 0 \u00E9", "0 up 0 \u00E9"}));
    EXPECT_EQ(typedInto(10), "aB \u00E9");
}

TEST_F(SimulateTypingTest, TypesIntoAnInstalledApplicationItLaunches) {
    type({{"it", QString("com.example.sketch")}, {"characters", QString("hi")}});
    EXPECT_EQ(frontmost(), "com.example.sketch");
    EXPECT_EQ(typedInto(30), "hi");
}

TEST_F(SimulateTypingTest, ModifiersCountOnlyWhenEnabled) {
    // With modifiers enabled the text is lower-cased first, and the held keys then decide the
    // result. Shift turns "ab1" into "AB!", and Command turns every key into a shortcut, so
    // nothing is typed.
    const struct {
        const char* status;
        bool command, option, control, shift;
        const char* text;
        const char* typed;
    } rows[] = {
        // The switches are ignored with modifiers disabled: the text keeps its case too.
        {"disabled", true, true, true, true, "Ab1", "Ab1"},
        // Enabled: the text is typed in lower case with the held keys.
        {"enabled", false, false, false, false, "Ab1", "ab1"},
        {"enabled", false, false, false, true, "Ab1", "AB!"},
        // Command held types nothing.
        {"enabled", true, false, false, false, "Ab1", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2%3%4%5 %6")
                         .arg(row.status)
                         .arg(row.command)
                         .arg(row.option)
                         .arg(row.control)
                         .arg(row.shift)
                         .arg(row.text)
                         .toStdString());
        load();
        type({{"characters", QString(row.text)},
              {"modifiersStatus", QString(row.status)},
              {"modCmd", row.command},
              {"modOpt", row.option},
              {"modCtrl", row.control},
              {"modShift", row.shift}});
        EXPECT_EQ(typedInto(10), row.typed);
    }
}

TEST_F(SimulateTypingTest, HeldModifiersGoWithEveryKeyAndAreReleasedAfterIt) {
    // Command and Shift give 0x100000 + 0x20000 = 0x120000 on both the down and the up. The
    // releases then follow as codes 55 and 56, in the released list's order of command then shift.
    type({{"characters", QString("a")},
          {"modifiersStatus", QString("enabled")},
          {"modCmd", true},
          {"modShift", true}});
    // Command-Shift-A matches no menu item; then Command and Shift are released.
    EXPECT_EQ(keyEvents(), QStringList({"0 down 120000", "0 up 120000", "55 up 0", "56 up 0"}));
    EXPECT_TRUE(events("press").isEmpty());

    load();
    type({{"characters", QString("A")}, {"modifiersStatus", QString("enabled")}, {"modCmd", true}});
    // "A" is lower-cased to "a", and Command-A is the editor's Select All shortcut, so that menu
    // item is pressed and no text is typed.
    EXPECT_EQ(lastEvent("press")["element"], "menu:com.example.editor:Edit/Select All");
    EXPECT_EQ(typedInto(10), "");
}

TEST_F(SimulateTypingTest, TheDelayRunsAfterEveryCharacterOnTheClock) {
    type({{"characters", QString("abc")}, {"keystrokeDelay", QString("0.15")}});
    // There is one 150 ms sleep after each of the three characters.
    EXPECT_EQ(clock().sleeps(), std::vector<Platform::Clock::Duration>(3, 150ms));
    EXPECT_EQ(typedInto(10), "abc");

    type({{"characters", QString("de")}});
    // Without a delay each character still sleeps 0 ms. No load() ran in between, so the clock and
    // the window keep the first run's entries.
    EXPECT_EQ(clock().sleeps(),
              (std::vector<Platform::Clock::Duration>{150ms, 150ms, 150ms, 0ms, 0ms}));
    EXPECT_EQ(typedInto(10), "abcde");
}

TEST_F(SimulateTypingTest, LongTextWithModifiersIsConfirmedFirst) {
    // With modifiers enabled, a text of more than five characters as the user sees them asks
    // first: "hello" does not ask, while "hello!" does. Ten regional indicators form five flags,
    // so that row does not ask. The skip switch, disabled modifiers and an empty text never ask.
    const struct {
        const char* text;
        const char* status;
        bool skip;
        bool asks;
    } rows[] = {
        {"hello", "enabled", false, false},
        {"hello!", "enabled", false, true},
        // Counted as the user sees characters: five accented letters of two code points
        // each, then six of them.
        {"e\u0301e\u0301e\u0301e\u0301e\u0301", "enabled", false, false},
        {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", "enabled", false, true},
        {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7\U0001F1EE\U0001F1F9\U0001F1EA\U0001F1F8"
         "\U0001F1F3\U0001F1F1",
         "enabled", false, false},
        {"hello!", "enabled", true, false},
        {"hello world", "disabled", false, false},
        {"", "enabled", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(
            QStringLiteral("\"%1\" %2 %3").arg(row.text, row.status).arg(row.skip).toStdString());
        load();
        int asked = 0;
        QString askedFor;
        type({{"characters", QString(row.text)},
              {"modifiersStatus", QString(row.status)},
              {"isFootGunModeEnabled", row.skip}},
             [&](const QString& title) {
                 ++asked;
                 askedFor = title;
                 return true;
             });
        EXPECT_EQ(asked, row.asks ? 1 : 0);
        if (row.asks) {
            // The handler receives the action's display title.
            EXPECT_EQ(askedFor, "Simulate Typing (\u03B2)");
        }
        // Every handler answers yes, so each row's text arrives lower-cased. Rows with disabled
        // modifiers are already in lower case.
        EXPECT_EQ(typedInto(10), QString(row.text).toLower());
    }
}

TEST_F(SimulateTypingTest, ADeclinedConfirmationTypesAndCountsNothing) {
    const qint64 before = runCount();
    // A declined confirmation fails with the cancellation message before the run is counted or any
    // key is posted. A target that cannot be launched, by contrast, fails after being counted.
    EXPECT_EQ(typingFailure({{"characters", QString("hello!")},
                             {"modifiersStatus", QString("enabled")},
                             {"modCmd", true}},
                            [](const QString&) { return false; }),
              "The action was cancelled because it was not confirmed.");
    EXPECT_EQ(runCount(), before);
    EXPECT_TRUE(keyEvents().isEmpty());
}

TEST_F(SimulateTypingTest, AnEmptyTextIsCountedAndTypesNothing) {
    const qint64 before = runCount();
    // An empty text still counts as a run, even though no key is posted.
    type({{"characters", QString("")}});
    EXPECT_EQ(runCount() - before, 1);
    EXPECT_TRUE(keyEvents().isEmpty());
    EXPECT_EQ(typedInto(10), "");
}

TEST_F(SimulateTypingTest, ADeniedPermissionIsShownToTheUser) {
    const QString automation = "Not authorized to send Apple events to System Events. (-1743)";
    const QString accessibility = "System Events got an error: " + Wexo::App::name() +
                                  " is not allowed to send keystrokes. (1002)";
    // The answers "ask-deny" and "ask-allow" are settled by the prompt and stored as "denied" and
    // "granted". Missing automation gives the automation error. With automation granted or
    // allowed, missing accessibility gives the keystroke error naming the app. Each failing run
    // still counts once and types nothing.
    const struct {
        bool accessibility;
        const char* automation;
        const char* target;
        QString message;
        const char* stored;  // the automation answer afterwards
    } rows[] = {
        {true, "denied", ".focussed", automation, "denied"},
        {true, "ask-deny", ".systemwide", automation, "denied"},
        {true, "denied", "com.example.viewer", automation, "denied"},
        {false, "granted", ".focussed", accessibility, "granted"},
        {false, "ask-allow", "com.example.viewer", accessibility, "granted"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(row.accessibility)
                         .arg(row.automation, row.target)
                         .toStdString());
        load(row.accessibility, row.automation);
        const qint64 before = runCount();
        EXPECT_EQ(typingFailure({{"it", QString(row.target)}, {"characters", QString("abc")}}),
                  row.message);
        EXPECT_EQ(runCount() - before, 1);
        EXPECT_EQ(typedInto(10) + typedInto(20), "");
        EXPECT_EQ(desktop().toJson()["permissions"].toObject()["automation"], row.stored);
    }
}

TEST_F(SimulateTypingTest, ANamedApplicationThatIsNotThere) {
    // A missing application gives the UI-element message here, whereas the key press action
    // reports that the app couldn't be activated or launched.
    EXPECT_EQ(
        typingFailure({{"it", target("com.example.nope", "Nope")}, {"characters", QString("abc")}}),
        "The requested UI element couldn't be found");
    EXPECT_EQ(typedInto(10), "");
}

TEST_F(SimulateTypingTest, AStopRequestEndsTheTypingWithoutAnError) {
    WexoTvk_SimulateTyping action;
    action.it = InteractionTarget::focussed();
    action.characters = "abc";
    std::stop_source stop;
    // The stop is requested before perform starts, so the typing ends at once with no exception
    // and no text.
    stop.request_stop();
    EXPECT_NO_THROW(action.perform(stop.get_token()));
    EXPECT_EQ(typedInto(10), "");
}

}  // namespace
