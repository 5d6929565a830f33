/*
 * Runs scripts that talk to System Events against a simulated desktop loaded from JSON. Each test
 * then reads back the posted key events, the text in each window's focused text area, the
 * frontmost application and the clock's recorded sleeps. Every test calls load first, which picks
 * the accessibility and automation permissions. tellSystemEvents wraps a body in a handler and a
 * tell block so the body can use inputText and targetName. The tests cover keystrokes and modifier
 * flags, typing into a named application, process queries, bringing applications forward, lookup
 * and permission errors, and delays that honour a stop request.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>

#include "Platform/Bundle/Bundle.h"
#include "ScriptTestSupport.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;
using namespace std::chrono_literals;

// Editor is frontmost with a focused text area; Viewer runs behind it; Sleeper is installed
// but not running.
const char* const desktopJson = R"({
  "permissions": { "accessibility": %1, "automation": "%2" },
  "frontmost": "com.example.editor",
  "applications": [
    { "bundleIdentifier": "com.example.editor", "name": "Editor", "running": true, "pid": 600,
      "windows": [ { "number": 10, "title": "Notes", "children": [
        { "role": "AXTextArea", "value": "", "focused": true } ] } ] },
    { "bundleIdentifier": "com.example.viewer", "name": "Viewer", "running": true, "pid": 700,
      "windows": [ { "number": 20, "title": "Page", "children": [
        { "role": "AXTextArea", "value": "", "focused": true } ] } ] },
    { "bundleIdentifier": "com.example.sleeper", "name": "Sleeper",
      "bundlePath": "/Applications/Sleeper.app", "running": false }
  ]
})";

// One posted key event as the simulated desktop records it. Defaulted equality lets tests compare
// whole sequences, and text is non-empty in these tests only for characters sent as text.
struct KeyEvent {
    int code;
    bool down;
    qint64 flags;
    QString text;
    bool operator==(const KeyEvent&) const = default;
};

// Prints flags in hex so they read directly against the shift and command constants.
void PrintTo(const KeyEvent& e, std::ostream* out) {
    *out << "{" << e.code << (e.down ? " down " : " up ") << std::hex << e.flags << std::dec
         << " \"" << e.text.toStdString() << "\"}";
}

class SystemEventsTest : public TestSupport::SimulatedDesktopFixture {
protected:
    // Fills desktopJson's two placeholders: %1 with true or false and %2 with the automation
    // answer, for example "ask-allow". It must run before any script.
    void load(bool accessibility = true, const char* automation = "granted") {
        loadDesktop(
            QString::fromUtf8(desktopJson).arg(accessibility ? "true" : "false", automation));
    }

    // Runs statements inside a tell block for System Events.
    ScriptValue tellSystemEvents(const QString& body, const ScriptList& arguments = {}) {
        // Empty arguments become two empty texts, so both of go's parameters are always bound.
        return ScriptTest::run(
            "on go(inputText, targetName)\ntell application \"System Events\"\n" + body +
                "\nend tell\nend go",
            "go", arguments.empty() ? ScriptList{"", ""} : arguments);
    }
    std::optional<ScriptError> tellError(const QString& body, const ScriptList& arguments = {}) {
        return ScriptTest::errorOf([&] { tellSystemEvents(body, arguments); });
    }

    // Converts the desktop's recorded "key" events into KeyEvent values in posting order. Flags
    // arrive as a JSON number, so they are read as a double before the cast.
    std::vector<KeyEvent> keyEvents() const {
        std::vector<KeyEvent> result;
        for (const auto& entry : events("key")) {
            const QJsonObject e = entry.toObject();
            result.push_back({e["code"].toInt(), e["down"].toBool(), qint64(e["flags"].toDouble()),
                              e["text"].toString()});
        }
        return result;
    }
    QString typedInto(quint32 windowNumber) const {
        // Reads the value of the window's first child, which in desktopJson is its focused text
        // area.
        return window(windowNumber)["children"].toArray()[0].toObject()["value"].toString();
    }
    QString frontmost() const { return desktop().toJson()["frontmost"].toString(); }
};

// Flag bits as the simulated desktop reports them; they combine with |, as in command | shift.
constexpr qint64 shift = 0x20000;
constexpr qint64 command = 0x100000;

TEST_F(SystemEventsTest, KeystrokePostsKeyDownAndUpPerCharacter) {
    load();
    tellSystemEvents("keystroke \"aB!\"");
    // Each character posts a down then an up with the same code and flags; B and ! carry shift on
    // both events.
    EXPECT_EQ(keyEvents(), (std::vector<KeyEvent>{{0, true, 0, {}},
                                                  {0, false, 0, {}},
                                                  {11, true, shift, {}},
                                                  {11, false, shift, {}},
                                                  {18, true, shift, {}},
                                                  {18, false, shift, {}}}));
    EXPECT_EQ(typedInto(10), "aB!");
}

TEST_F(SystemEventsTest, CharactersNoKeyTypesTravelAsText) {
    load();
    tellSystemEvents("keystroke \"\u00E9\U0001F44B\"");
    // Characters with no key code go out as code 0 with their text. The emoji, two UTF-16 units in
    // QString, is still a single down and up pair.
    EXPECT_EQ(keyEvents(), (std::vector<KeyEvent>{{0, true, 0, "\u00E9"},
                                                  {0, false, 0, "\u00E9"},
                                                  {0, true, 0, "\U0001F44B"},
                                                  {0, false, 0, "\U0001F44B"}}));
    EXPECT_EQ(typedInto(10), "\u00E9\U0001F44B");
}

TEST_F(SystemEventsTest, ModifiersOfUsingAndHeldKeysBecomeFlags) {
    load();
    // key down command posts its own down (55) and stays held over key code 36, so 36's events
    // carry command and the later up of 55 has no flags. using option down applies to each code of
    // the list.
    tellSystemEvents(
        "keystroke \"a\" using {command down, shift down}\n"
        "key down command\n"
        "key code 36\n"
        "key up {command}\n"
        "key code {123, 124} using option down");
    constexpr qint64 option = 0x80000;
    EXPECT_EQ(keyEvents(), (std::vector<KeyEvent>{{0, true, command | shift, {}},
                                                  {0, false, command | shift, {}},
                                                  {55, true, command, {}},
                                                  {36, true, command, {}},
                                                  {36, false, command, {}},
                                                  {55, false, 0, {}},
                                                  {123, true, option, {}},
                                                  {123, false, option, {}},
                                                  {124, true, option, {}},
                                                  {124, false, option, {}}}));
    // Keys with Command or Option held type nothing.
    EXPECT_EQ(typedInto(10), "");
}

TEST_F(SystemEventsTest, TypesTheTextItIsGivenIntoANamedApplication) {
    load();
    // Quotes, a backslash, a comment marker, blank lines, leading spaces and a non-ASCII letter
    // must all arrive unchanged.
    const QString text = "Say \"hi\" \\ -- not a comment\n\n  x\u00E9";
    tellSystemEvents(
        "tell application targetName\nactivate\ntry\nset frontmost to true\nend try\nend tell\n"
        "tell process targetName\n"
        "repeat with i from 1 to count of characters in inputText\n"
        "set frontmost to true\n"
        "set currentChar to character i of inputText\n"
        "keystroke currentChar using {}\n"
        "key up {}\n"
        "delay 0.01\n"
        "end repeat\nend tell",
        {ScriptValue(text), ScriptValue("Viewer")});
    // activate and set frontmost bring Viewer forward, so the text lands in window 20 and Editor's
    // window 10 stays empty.
    EXPECT_EQ(frontmost(), "com.example.viewer");
    EXPECT_EQ(typedInto(20), text);
    EXPECT_EQ(typedInto(10), "");
    // One delay per character, on the manual clock.
    EXPECT_EQ(clock().sleeps(), std::vector<Clock::Duration>(text.size(), 10ms));
}

TEST_F(SystemEventsTest, FrontmostProcessAndProcessQueries) {
    load();
    // The frontmost application is Editor here, so z lands in window 10.
    tellSystemEvents("tell process (frontmost application)\nkeystroke \"z\"\nend tell");
    EXPECT_EQ(typedInto(10), "z");

    EXPECT_EQ(tellSystemEvents("return name of first application process").text(), "Editor");
    EXPECT_EQ(tellSystemEvents("return name of (first application process whose frontmost is true)")
                  .text(),
              "Editor");
    // Process names match regardless of case: "viewer" finds Viewer.
    EXPECT_EQ(tellSystemEvents("return {bundle identifier of process \"viewer\", "
                               "unix id of process \"viewer\"}")
                  .printed(),
              "{\"com.example.viewer\", 700}");
    // Two, because Sleeper is installed but not running.
    EXPECT_EQ(tellSystemEvents("return count of every application process").printed(), "2");
    EXPECT_EQ(tellSystemEvents("return frontmost of process \"Viewer\"").printed(), "false");
}

TEST_F(SystemEventsTest, SetFrontmostAndActivateBringApplicationsForward) {
    load();
    tellSystemEvents("tell process \"Viewer\" to set frontmost to true");
    EXPECT_EQ(frontmost(), "com.example.viewer");

    // An application that is not running is opened from the applications folder.
    tellSystemEvents("tell application \"Sleeper\" to activate");
    // Sleeper was not running before; activate both starts it and makes it frontmost.
    EXPECT_EQ(frontmost(), "com.example.sleeper");
    EXPECT_EQ(application("com.example.sleeper")["running"], true);
}

TEST_F(SystemEventsTest, MissingProcessesAndApplicationsCannotBeFound) {
    load();
    // For errors raised inside the tell, the localized description begins with the target's name,
    // as the full string shows.
    const auto process = tellError("tell process \"Nope\" to set frontmost to true");
    ASSERT_TRUE(process);
    EXPECT_EQ(process->localizedDescription(),
              "System Events got an error: Can't get process \"Nope\". (-1728)");

    const auto app = tellError("tell application \"Nope\" to activate");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->number(), -1728);
    EXPECT_EQ(app->message(), "Can't get application \"Nope\".");

    // A relative path given as the name fails with the same number as a missing application.
    const auto traversal = tellError("tell application \"../Sleeper\" to activate");
    ASSERT_TRUE(traversal);
    EXPECT_EQ(traversal->number(), -1728);
}

TEST_F(SystemEventsTest, DeniedAutomationStopsTheFirstEventToSystemEvents) {
    // A stored denial and a denial at the prompt must behave the same.
    for (const char* answer : {"denied", "ask-deny"}) {
        load(true, answer);
        // The set needs no event, so the error comes only at the keystroke, and no key event is
        // posted.
        const auto error = tellError("set x to 1\nkeystroke \"a\"");
        ASSERT_TRUE(error) << answer;
        EXPECT_EQ(error->number(), -1743);
        EXPECT_EQ(error->localizedDescription(),
                  "Not authorized to send Apple events to System Events. (-1743)");
        EXPECT_TRUE(keyEvents().empty());
        // The denial also stops a plain query, not just keystrokes.
        EXPECT_TRUE(tellError("set x to first application process"));
    }
}

TEST_F(SystemEventsTest, AskingForAutomationRemembersTheAnswer) {
    // An allow at the prompt is stored as granted, and the keystroke then goes through.
    load(true, "ask-allow");
    tellSystemEvents("keystroke \"a\"");
    EXPECT_EQ(desktop().toJson()["permissions"].toObject()["automation"], "granted");
    EXPECT_EQ(typedInto(10), "a");
}

TEST_F(SystemEventsTest, KeystrokesNeedTheAccessibilityPermission) {
    load(false, "granted");
    // The expected text names the running bundle, read the same way here, and is empty when the
    // key is absent.
    const QString name = Bundle::main().stringForInfoKey("CFBundleName").value_or(QString());
    for (const char* body : {"keystroke \"a\"", "key code 36", "key down shift"}) {
        const auto error = tellError(body);
        ASSERT_TRUE(error) << body;
        EXPECT_EQ(error->number(), 1002);
        EXPECT_EQ(error->localizedDescription(), "System Events got an error: " + name +
                                                     " is not allowed to send keystrokes. (1002)");
    }
    EXPECT_TRUE(keyEvents().empty());
    // Other events to System Events still go through.
    EXPECT_EQ(tellSystemEvents("return name of first application process").text(), "Editor");
}

TEST_F(SystemEventsTest, DelayWaitsOnThePlatformClockAndHonoursAStop) {
    load();
    // 0.25 is recorded as 250ms, and delay 0 still records a zero-length sleep.
    tellSystemEvents("delay 0.25\ndelay 0");
    EXPECT_EQ(clock().sleeps(), (std::vector<Clock::Duration>{250ms, 0ms}));

    std::stop_source stop;
    // The stop is requested before the run starts, so delay 1 must end with -128.
    stop.request_stop();
    const auto error =
        ScriptTest::errorOf([&] { ScriptTest::run("delay 1", "run", {}, {}, stop.get_token()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), -128);
}

}  // namespace
