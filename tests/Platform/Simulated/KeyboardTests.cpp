/*
 * Checks that key events posted to a simulated desktop are journaled and then handled. An event
 * either presses a menu item whose shortcut matches or is turned into text through the US layout.
 * That text is appended to the focused text element of the frontmost application. Tests post each
 * key as a down and up pair, and characters with no key on the layout are sent as key code 0
 * carrying the character as text. Other tests cover modifiers that suppress typing, disabled
 * shortcuts, a desktop with no frontmost application and a missing accessibility permission.
 */
#include <gtest/gtest.h>

#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Events/UsKeyLayout.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;

// %1 takes the accessibility permission, filled with true in SetUp and false in one test.
const char* const typingDesktop = R"({
  "permissions": { "accessibility": %1 },
  "frontmost": "com.example.editor",
  "applications": [
    { "bundleIdentifier": "com.example.editor", "running": true, "pid": 600,
      "windows": [
        { "number": 10, "title": "Notes", "children": [
          { "role": "AXStaticText", "value": "status" },
          { "role": "AXScrollArea", "children": [
            { "role": "AXTextArea", "value": "ab", "focused": true } ] } ] },
        { "number": 11, "title": "Other", "children": [ { "role": "AXTextField", "value": "" } ] } ],
      "menuBar": [ { "title": "File", "items": [
        { "title": "New", "shortcut": "cmd+shift+n", "press": "newWindow" },
        { "title": "Print", "shortcut": "cmd+p", "enabled": false, "press": "closeWindow" },
        { "title": "Export", "items": [ { "title": "As Text", "shortcut": "ctrl+opt+e" } ] } ] } ] }
  ]
})";

class KeyboardTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { loadDesktop(QString(typingDesktop).arg("true")); }

    // Both events carry the same flags and text. The results show the text is inserted once per
    // tap, not once per event.
    void tap(std::uint16_t code, EventFlags flags = 0, const QString& text = {}) {
        KeyboardEvent down = createKeyboardEvent(code, true);
        setEventFlags(down, flags);
        down.text = text;
        postEvent(down);
        KeyboardEvent up = createKeyboardEvent(code, false);
        setEventFlags(up, flags);
        up.text = text;
        postEvent(up);
    }
    // Characters the layout can produce are sent as key codes, with shift when needed; any other
    // character, such as é, is carried as text on code 0.
    void type(const QString& text) {
        for (QChar c : text) {
            const auto key = Platform::keyForCharacter(c);
            if (key)
                tap(key->keyCode, key->shift ? EventFlag::shift : 0);
            else
                tap(0, 0, QString(c));
        }
    }
    // children[1] of window 10 is the scroll area, and its first child is the focused text area
    // that starts as "ab".
    QJsonValue textValue() {
        const QJsonObject notes = window(10);
        return notes["children"]
            .toArray()[1]
            .toObject()["children"]
            .toArray()[0]
            .toObject()["value"];
    }
};

// Each typed character is journaled separately, so the last "typed" entry holds only the final
// "\n".
TEST_F(KeyboardTest, KeysTypeIntoTheFocusedTextElementOfTheFrontmostApplication) {
    type("c Hi!\t\"x\"\n");
    EXPECT_EQ(textValue(), "abc Hi!\t\"x\"\n");
    EXPECT_EQ(lastEvent("typed"),
              (QJsonObject{{"event", "typed"}, {"element", "window:10/text:0"}, {"text", "\n"}}));
}

TEST_F(KeyboardTest, TextCarriedByTheEventArrivesAsGiven) {
    type("é✓");
    tap(0, 0, "日本");
    EXPECT_EQ(textValue(), "abé✓日本");
    EXPECT_EQ(lastEvent("key"),
              (QJsonObject{
                  {"event", "key"}, {"code", 0}, {"down", false}, {"flags", 0}, {"text", "日本"}}));
}

// Three backspaces on "ab" leave "" without error, so deleting from empty text does nothing.
TEST_F(KeyboardTest, BackspaceDeletesTheLastCharacter) {
    tap(Platform::backspaceKeyCode);
    EXPECT_EQ(textValue(), "a");
    tap(Platform::backspaceKeyCode);
    tap(Platform::backspaceKeyCode);
    EXPECT_EQ(textValue(), "");
}

// Command, control or option each suppress typing, even with shift. Shift with caps lock on key 0
// types "A", the only character added.
TEST_F(KeyboardTest, HeldCommandControlOrOptionTypesNothing) {
    tap(0, EventFlag::command);
    tap(0, EventFlag::control);
    tap(0, EventFlag::option | EventFlag::shift);
    tap(0, EventFlag::shift | EventFlag::capsLock);
    EXPECT_EQ(textValue(), "abA");
}

// The journal stores the combined flag mask, here command and shift together, and omits "text"
// when the event carries none.
TEST_F(KeyboardTest, EveryEventIsJournaledWithCodeDirectionAndFlags) {
    tap(36, EventFlag::command | EventFlag::shift);
    const QJsonArray keys = events("key");
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0].toObject(),
              (QJsonObject{{"event", "key"}, {"code", 36}, {"down", true}, {"flags", 0x120000}}));
    EXPECT_EQ(keys[1].toObject()["down"], false);
}

// Shortcuts must match their modifiers exactly, so cmd+n does not fire cmd+shift+n. With command
// held it types nothing either, leaving two presses and no "typed" entry.
TEST_F(KeyboardTest, AShortcutPressesItsMenuItem) {
    tap(45, EventFlag::command | EventFlag::shift);  // cmd+shift+n
    EXPECT_EQ(lastEvent("press")["element"], "menu:com.example.editor:File/New");
    EXPECT_EQ(application("com.example.editor")["windows"].toArray().size(), 3);
    tap(14, EventFlag::control | EventFlag::option);  // ctrl+opt+e, in a submenu
    EXPECT_EQ(lastEvent("press")["element"], "menu:com.example.editor:File/Export/As Text");
    tap(45, EventFlag::command);  // cmd+n matches nothing and types nothing
    EXPECT_EQ(events("press").size(), 2);
    EXPECT_TRUE(events("typed").isEmpty());
}

// Unlike a disabled button pressed directly, a disabled item's shortcut is not journaled as a
// press and its effect does not run.
TEST_F(KeyboardTest, ADisabledItemsShortcutDoesNothing) {
    tap(35, EventFlag::command);  // cmd+p
    EXPECT_TRUE(events("press").isEmpty());
    EXPECT_EQ(application("com.example.editor")["windows"].toArray().size(), 2);
}

TEST_F(KeyboardTest, WithoutAFocusedTextElementOrFrontmostApplicationNothingIsTyped) {
    tap(0);
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.a", "running": true,
        "windows": [{"children": [{"role": "AXTextArea", "value": "", "focused": true}]}]}]})");
    tap(0);
    // loadDesktop starts a new journal, so only the second tap's two events count. With no
    // frontmost application in that desktop, nothing is typed.
    EXPECT_EQ(events("key").size(), 2);
    EXPECT_TRUE(events("typed").isEmpty());
}

// Without permission the key events are still journaled, two for one character, but the text stays
// "ab".
TEST_F(KeyboardTest, WithoutAccessibilityEventsAreJournaledButNotDelivered) {
    loadDesktop(QString(typingDesktop).arg("false"));
    type("x");
    EXPECT_EQ(textValue(), "ab");
    EXPECT_EQ(events("key").size(), 2);
}

// textForKey takes a key code and the shift state; keys that produce no text, such as Escape, give
// nullopt.
TEST(UsKeyLayoutTest, CharactersAndKeys) {
    using Platform::KeyStroke;
    EXPECT_EQ(Platform::keyForCharacter('a'), (KeyStroke{0, false}));
    EXPECT_EQ(Platform::keyForCharacter('A'), (KeyStroke{0, true}));
    EXPECT_EQ(Platform::keyForCharacter('1'), (KeyStroke{18, false}));
    EXPECT_EQ(Platform::keyForCharacter('?'), (KeyStroke{44, true}));
    EXPECT_EQ(Platform::keyForCharacter('\n'), (KeyStroke{36, false}));
    EXPECT_EQ(Platform::keyForCharacter(u'é'), std::nullopt);
    EXPECT_EQ(Platform::textForKey(24, true), "+");
    EXPECT_EQ(Platform::textForKey(48, false), "\t");
    EXPECT_EQ(Platform::textForKey(53, false), std::nullopt);  // Escape
}

}  // namespace
