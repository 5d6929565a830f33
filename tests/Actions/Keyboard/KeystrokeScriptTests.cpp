// The keystroke script's pieces: modifier lists, the delay's number and the target's blocks.

#include <gtest/gtest.h>

#include "Actions/Keyboard/KeystrokeScript.h"
#include "Core/Scripting/Quillrun.h"

namespace {

using namespace KeystrokeScript;

// Checks the pieces the typing action builds its script from: the held and released modifier
// lists, the blank-text filter, the number text used for the delay, and the keystroke loop wrapped
// for each kind of target. The wrapped loop is passed through the runner's own script builder, so
// what is checked is the loop after that builder's line processing. The first test also fixes that
// modifiers always come out in the order command, option, control, shift, and that no modifiers
// give two empty lists.
TEST(KeystrokeScript, ModifierListsInTheirFixedOrder) {
    // Each row gives the four switches in the function's parameter order along with the expected
    // lists. Held names carry " down", and released names are bare.
    const struct {
        bool command, option, control, shift;
        ModifierKeyLists lists;
    } rows[] = {
        {false, false, false, false, {"", ""}},
        {true, false, false, true, {"command down, shift down", "command, shift"}},
        {false, true, true, false, {"option down, control down", "option, control"}},
        {true,
         true,
         true,
         true,
         {"command down, option down, control down, shift down",
          "command, option, control, shift"}},
    };
    for (const auto& row : rows) {
        const ModifierKeyLists lists =
            modifierKeyLists(row.command, row.option, row.control, row.shift);
        EXPECT_EQ(lists.held, row.lists.held);
        EXPECT_EQ(lists.released, row.lists.released);
    }
    // Empty and whitespace-only texts are dropped, while a text with content keeps its trailing
    // blank.
    EXPECT_EQ(nonBlankTexts({"a", "", " \n\t", "b "}), QStringList({"a", "b "}));
}

TEST(KeystrokeScript, TheDelayIsWrittenInItsShortestForm) {
    // Whole numbers get ".0", so 0 and 2 still read as reals. Fractions keep only the digits they
    // need, so 0.15 is written as 0.15 and not as 0.150000.
    EXPECT_EQ(numberText(0), "0.0");
    EXPECT_EQ(numberText(0.1), "0.1");
    EXPECT_EQ(numberText(0.15), "0.15");
    EXPECT_EQ(numberText(0.01), "0.01");
    EXPECT_EQ(numberText(2), "2.0");
}

TEST(KeystrokeScript, TheBodyInTheTargetsBlocksSurvivesTheRunnersLineProcessing) {
    // The body holds Shift, uses the named application's activation line, and waits 0.15 s. Each
    // loop pass brings the target forward, types one character with the held list, releases the
    // same keys and then waits.
    const QString body = keystrokeBody({"shift down", "shift"}, "set frontmost to true", 0.15);
    const QString loop =
        "repeat with i from 1 to count of characters in inputText\n"
        "set frontmost to true\n"
        "set currentChar to character i of inputText\n"
        "keystroke currentChar using {shift down}\n"
        "key up {shift}\n"
        "delay 0.15\n"
        "end repeat\n"
        "return my success({})";
    // The system-wide target gets the bare loop, and the focussed target sends keys to the
    // frontmost process. A named application is activated first, with its frontmost step inside
    // try.
    const struct {
        const char* target;
        QString script;
    } rows[] = {
        {".systemwide", loop},
        {".focussed", "tell process (frontmost application)\n" + loop + "\nend tell"},
        {"com.example.viewer",
         "tell application targetName\nactivate\ntry\nset frontmost to true\nend try\nend tell\n"
         "tell process targetName\n" +
             loop + "\nend tell"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        Quillrun runner;
        runner.appleScript = wrapForTarget(body, row.target);
        // With these two sorted arguments, the runner declares the handler's parameters as
        // inputText then targetName, the names the body uses.
        runner.argsSorted = {{inputTextKey, "x"}, {targetNameKey, "Viewer"}};
        const QString script = runner.buildScript();
        EXPECT_TRUE(
            script.contains("on runWithVariables(inputText, targetName)\n"
                            "tell application \"System Events\"\n" +
                            row.script + "\nend tell\n"))
            << script.toStdString();
    }
    // Only a named application gets a line that brings it forward on every pass.
    EXPECT_EQ(activationLine(".focussed"), "");
    EXPECT_EQ(activationLine(".systemwide"), "");
    EXPECT_EQ(activationLine("com.example.viewer"), "set frontmost to true");
}

}  // namespace
