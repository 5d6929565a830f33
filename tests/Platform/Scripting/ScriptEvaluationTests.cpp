/*
 * Runs script sources through the interpreter and checks printed results, handler calls, runtime
 * errors and the limits that stop runaway scripts. The tables feed one source per case to run or
 * runError; results are compared in the printed form the language uses, errors by number, message
 * and the number appended to the localized description. Later tests pass ScriptLimits and a stop
 * token to show how step counts, argument size and cancellation end a run.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"

namespace {

using namespace Platform;
using ScriptTest::run;
using ScriptTest::runError;

// One table row: a script whose top level returns a value, and that value as the language prints
// it.
struct EvaluationCase {
    const char* name;
    const char* source;
    const char* printed;  // the result as the language prints it
};

class Evaluation : public ::testing::TestWithParam<EvaluationCase> {};

// Compares printed text rather than values, so a real such as 8.0 and an integer 8 are told apart.
TEST_P(Evaluation, GivesTheResult) {
    EXPECT_EQ(run(QString::fromUtf8(GetParam().source)).printed(),
              QString::fromUtf8(GetParam().printed));
}

// Worked cases: 2 ^ 3 and 10 / 4 give reals while div and mod stay integers; 2147483647 + 1 passes
// the 32-bit maximum and turns real; the greeting text counts 7 characters because the accent
// joins its e and the skin tone joins its emoji; a repeat bound changed inside the loop still
// gives 3 turns; text 3 thru 2 of s reads as 2 thru 3; bump makes p 6 and my p then reads 6,
// giving 12; set shares a list while copy does not.
INSTANTIATE_TEST_SUITE_P(
    ScriptInterpreter, Evaluation,
    ::testing::Values(
        EvaluationCase{"Arithmetic",
                       "return {1 + 2 * 3, 7 div 2, 7 mod 3, 10 / 4, -(2 - 5), 2 ^ 3}",
                       "{7, 3, 1, 2.5, 3, 8.0}"},
        EvaluationCase{"IntegerOverflowBecomesReal", "return 2147483647 + 1", "2147483648.0"},
        EvaluationCase{"TextConcatenation", "return \"a\" & 1 & true & 2.5", "\"a1true2.5\""},
        EvaluationCase{"ListConcatenation", "return {1} & {2, 3} & 4", "{1, 2, 3, 4}"},
        EvaluationCase{"Comparisons",
                       "return {\"ABC\" is \"abc\", \"a\" < \"b\", 2 \u2265 2.0, 1 is not 2, "
                       "3 is greater than 2, 2 is less than or equal to 1, 1 \u2260 1}",
                       "{true, true, true, true, true, false, false}"},
        EvaluationCase{"Containment",
                       "return {\"abc\" contains \"B\", \"abc\" starts with \"a\", "
                       "\"abc\" ends with \"bc\", 3 is in {1, 2, 3}, {1, 2} does not contain 5, "
                       "\"x\" is not in \"abc\"}",
                       "{true, true, true, true, true, true}"},
        EvaluationCase{"Logic", "return {not true, true and false, false or true, not (1 = 2)}",
                       "{false, false, true, true}"},
        EvaluationCase{"UserPerceivedCharacters",
                       "set s to \"he\u0301llo \U0001F44B\U0001F3FD\"\n"
                       "return {count of characters in s, character 2 of s, character -1 of s, "
                       "text 2 thru 3 of s, length of s}",
                       "{7, \"e\u0301\", \"\U0001F44B\U0001F3FD\", \"e\u0301l\", 7}"},
        EvaluationCase{"RepeatFromTo",
                       "set total to 0\nrepeat with i from 1 to 4\nset total to total + i\n"
                       "end repeat\nreturn total",
                       "10"},
        EvaluationCase{
            "RepeatNoRunWhenEndBelowStart",
            "set n to 0\nrepeat with i from 3 to 1\nset n to n + 1\nend repeat\nreturn n", "0"},
        EvaluationCase{"RepeatBoundsEvaluatedOnce",
                       "set b to 3\nset n to 0\nrepeat with i from 1 to b\nset b to 10\n"
                       "set n to n + 1\nend repeat\nreturn n",
                       "3"},
        EvaluationCase{"RepeatBy",
                       "set out to {}\nrepeat with i from 5 to 1 by -2\nset end of out to i\n"
                       "end repeat\nreturn out",
                       "{5, 3, 1}"},
        EvaluationCase{"RepeatIn",
                       "set out to {}\nrepeat with x in {\"a\", \"b\"}\n"
                       "set end of out to (contents of x) & \"!\"\nend repeat\nreturn out",
                       "{\"a!\", \"b!\"}"},
        EvaluationCase{"RepeatTimesWithExit",
                       "set n to 0\nrepeat 10 times\nset n to n + 1\nif n = 3 then exit repeat\n"
                       "end repeat\nreturn n",
                       "3"},
        EvaluationCase{"RepeatWhileAndUntil",
                       "set n to 0\nrepeat while n < 4\nset n to n + 1\nend repeat\n"
                       "repeat until n = 0\nset n to n - 2\nend repeat\nreturn n",
                       "0"},
        EvaluationCase{"IfElseIf",
                       "on pick(x)\nif x < 0 then\nreturn \"neg\"\nelse if x = 0 then\n"
                       "return \"zero\"\nelse\nreturn \"pos\"\nend if\nend pick\n"
                       "return {my pick(-1), my pick(0), pick(5)}",
                       "{\"neg\", \"zero\", \"pos\"}"},
        EvaluationCase{"TryCatchesMessageAndNumber",
                       "try\nerror \"boom\" number 42\non error msg number n\nreturn {msg, n}\n"
                       "end try",
                       "{\"boom\", 42}"},
        EvaluationCase{"TryWithoutHandlerSwallows", "try\nerror \"x\"\nend try\nreturn 1", "1"},
        EvaluationCase{"TryCatchesRuntimeErrors",
                       "try\nreturn item 3 of {1}\non error number n\nreturn n\nend try", "-1728"},
        EvaluationCase{"Records",
                       "set r to {a:1, |b c|:\"two\"}\nreturn {a of r, |b c| of r, class of r, "
                       "r as list, count of r}",
                       "{1, \"two\", record, {1, \"two\"}, 2}"},
        EvaluationCase{
            "Coercions",
            "return {\"12\" as integer, 2.5 as integer, 3 as text, 1.0 as text, "
            "{1, \"b\"} as text, \"true\" as boolean, 7 as real, \"4.5\" as number, "
            "null as text, missing value as text}",
            "{12, 2, \"3\", \"1.0\", \"1b\", true, 7.0, 4.5, \"null\", \"missing value\"}"},
        EvaluationCase{"Classes",
                       "return {class of \"a\", class of 1, class of 1.5, class of true, "
                       "class of {}, class of \"a\" is text, class of {} is list}",
                       "{text, integer, real, boolean, list, true, true}"},
        EvaluationCase{"Comments",
                       "-- line\n# hash\n(* block (* nested *)\nstill *)\nreturn 1 -- after", "1"},
        EvaluationCase{"LineContinuation", "return 1 + \u00AC\n 2", "3"},
        EvaluationCase{"ExtraArgumentsIgnored", "on f(a)\nreturn a\nend f\nreturn my f(1, 2)", "1"},
        EvaluationCase{"ListsAreSharedBySet",
                       "set a to {1}\nset b to a\nset end of b to 2\nreturn a", "{1, 2}"},
        EvaluationCase{"CopyIsIndependent",
                       "set a to {1}\ncopy a to b\nset end of b to 2\nreturn a", "{1}"},
        EvaluationCase{"SetItems",
                       "set L to {1, 2, 3}\nset item 2 of L to 9\nset item -1 of L to 8\n"
                       "set beginning of L to 0\nreturn L",
                       "{0, 1, 9, 8}"},
        EvaluationCase{"ListElements",
                       "set L to {1, 2, 3, 4}\nreturn {items 2 thru 3 of L, first item of L, "
                       "last item of L, count of L, item 2 of L, end of L}",
                       "{{2, 3}, 1, 4, 4, 2, 4}"},
        // Texts read in turn and elements of every form, each read where it lies.
        // More texts in turn than are kept split: each still gives its own characters.
        EvaluationCase{"FiveTextsReadInTurn",
                       "set out to {}\nrepeat with i from 1 to 2\n"
                       "repeat with t in {\"ab\", \"cd\", \"ef\", \"gh\", \"ij\", \"ab\", \"ij\"}\n"
                       "set end of out to character i of (contents of t)\nend repeat\nend repeat\n"
                       "return out as text",
                       "\"acegiaibdfhjbj\""},
        EvaluationCase{"ElementsOfTextsListsAndRecords",
                       "set s to \"ab\u0301c\"\nset t to \"xyz\"\nset L to {1, 2, 3}\n"
                       "set R to {a:1, b:\"two\"}\n"
                       "return {character 2 of s, character 1 of t, character 3 of s, "
                       "character -1 of t, characters 2 thru 3 of s, text 3 thru 2 of s, "
                       "every character of t, count of characters of s, count of items of R, "
                       "item 2 of R, items 2 thru 3 of L, end of L, beginning of s, "
                       "count of characters of \"\", characters of \"\", count of items of L}",
                       "{\"b\u0301\", \"x\", \"c\", \"z\", {\"b\u0301\", \"c\"}, \"b\u0301c\", "
                       "{\"x\", \"y\", \"z\"}, 3, 2, \"two\", {2, 3}, 3, \"a\", 0, {}, 3}"},
        EvaluationCase{"Properties",
                       "property p : 5\non bump()\nset p to p + 1\nreturn p\nend bump\n"
                       "return my bump() + (my p)",
                       "12"},
        EvaluationCase{"NamesIgnoreCase", "set Foo to 1\nreturn FOO + foo", "2"},
        EvaluationCase{"BarredIdentifiers", "set |my var| to 3\nreturn |my var|", "3"},
        EvaluationCase{"Constants", "return {true, false, missing value, null}",
                       "{true, false, missing value, null}"},
        EvaluationCase{"CharacterConstants",
                       "return (count of characters in (quote & return & tab & linefeed & space))",
                       "5"},
        EvaluationCase{"HandlerWithoutReturnGivesNothing",
                       "on f()\nset x to 1\nend f\nreturn {my f()}", "{missing value}"},
        EvaluationCase{"ReturnSuccessRewritten",
                       "on success(v)\nreturn {true, \"\", v}\nend success\n"
                       "on run()\nreturn my success({})\nend run",
                       "{true, \"\", {}}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Backslash escapes in a text literal give quote, backslash, tab, newline and return, and a line
// break typed inside the quotes is kept as a newline.
TEST(ScriptInterpreter, TextEscapesAndRawLineBreaks) {
    const ScriptValue value =
        run("return {\"a\\\"b\", \"c\\\\d\", \"e\\tf\", \"g\\nh\", \"i\\rj\", \"k\nl\"}");
    ASSERT_TRUE(value.isList());
    const ScriptList& items = value.list();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].text(), "a\"b");
    EXPECT_EQ(items[1].text(), "c\\d");
    EXPECT_EQ(items[2].text(), "e\tf");
    EXPECT_EQ(items[3].text(), "g\nh");
    EXPECT_EQ(items[4].text(), "i\rj");
    EXPECT_EQ(items[5].text(), "k\nl");
}

// Passing a handler name and arguments to run calls that handler instead of the top level, binding
// by position: inputText gets "hi" and targetName "App".
TEST(ScriptInterpreter, HandlersTakeArgumentsFromTheCaller) {
    const ScriptValue value =
        run("on runWithVariables(inputText, targetName)\n"
            "return targetName & \":\" & inputText\nend runWithVariables",
            "runWithVariables", {ScriptValue("hi"), ScriptValue("App")});
    EXPECT_EQ(value.text(), "App:hi");
}

// One row: the source, the error number it should end with and the exact message.
struct ErrorCase {
    const char* name;
    const char* source;
    int number;
    const char* message;
};

class RuntimeErrors : public ::testing::TestWithParam<ErrorCase> {};

// Besides number and message, the localized description must end with the number in parentheses,
// such as " (-1728)".
TEST_P(RuntimeErrors, EndTheScriptWithTheirNumber) {
    const auto error = runError(QString::fromUtf8(GetParam().source));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), GetParam().number);
    EXPECT_EQ(error->message(), QString::fromUtf8(GetParam().message));
    EXPECT_TRUE(
        error->localizedDescription().endsWith(QStringLiteral(" (%1)").arg(GetParam().number)));
}

// A bare f() inside a tell block goes to the application and fails there, where my f() would reach
// the script; too few arguments fail with -1721 though extra ones are ignored; without use
// framework, current application has no NSString; set fails with -10006 whenever its target is not
// one item of a list, whether the container is missing or the item is every, whose or a range.
INSTANTIATE_TEST_SUITE_P(
    ScriptInterpreter, RuntimeErrors,
    ::testing::Values(
        ErrorCase{"UndefinedVariable", "return x", -2753, "The variable x is not defined."},
        ErrorCase{"NoSuchItem", "return item 5 of {1, 2}", -1728, "Can't get item 5 of {1, 2}."},
        ErrorCase{"NoSuchCharacter", "return character 4 of \"abc\"", -1728,
                  "Can't get character 4 of \"abc\"."},
        ErrorCase{"CharactersOfAList", "return count of characters of {1, 2}", -1728,
                  "Can't get character of {1, 2}."},
        ErrorCase{"CantMakeType", "return \"abc\" as integer", -1700,
                  "Can't make \"abc\" into type integer."},
        ErrorCase{"DivisionByZero", "return 1 / 0", -2701, "Can't divide 1 by zero."},
        ErrorCase{"UnknownHandler", "return my nothing()", -1708,
                  "\u00ABscript\u00BB doesn't understand the \"nothing\" message."},
        ErrorCase{"MissingArguments", "on f(a, b)\nend f\nmy f(1)", -1721,
                  "{1} doesn't match the parameters {a, b} for f."},
        ErrorCase{"BareCallInsideTell",
                  "on f()\nreturn 1\nend f\ntell application \"System Events\"\nreturn f()\n"
                  "end tell",
                  -1708, "System Events got an error: Can't continue f."},
        ErrorCase{"ErrorStatement", "error \"Nope\" number 7", 7, "Nope"},
        ErrorCase{"ErrorWithoutNumber", "error \"Nope\"", -2700, "Nope"},
        ErrorCase{"KeystrokeOutsideSystemEvents", "keystroke \"a\"", -1708,
                  "\u00ABscript\u00BB doesn't understand the \"keystroke\" message."},
        ErrorCase{"FoundationNeedsTheFramework", "return current application's NSString", -1728,
                  "Can't get NSString of current application."},
        ErrorCase{"SetElementWithoutContainer", "set L to {1, 2}\nset item L to 9", -10006,
                  "Can't set item to 9."},
        ErrorCase{"SetEveryItem", "set L to {1, 2}\nset every item of L to 9", -10006,
                  "Can't set item of {1, 2} to 9."},
        ErrorCase{"SetItemsWhose", "set L to {1, 2}\nset first item of L whose it is 1 to 9",
                  -10006, "Can't set item of {1, 2} to 9."},
        ErrorCase{"SetItemRange", "set L to {1, 2}\nset items 1 thru 2 of L to 9", -10006,
                  "Can't set item of {1, 2} to 9."}),
    [](const auto& info) { return std::string(info.param.name); });

// Input that would exhaust the stack, the processor or the memory ends in an error.
TEST(ScriptInterpreter, RunawayScriptsEndInErrors) {
    // A small step budget so the loops meant to run forever stop quickly; the recursion and size
    // cases run with the default limits.
    ScriptLimits small;
    small.maxSteps = 10'000;

    // Unbounded recursion must end with -2706 instead of exhausting the native stack.
    const auto recursion = runError("on f(n)\nreturn my f(n + 1)\nend f\nmy f(1)");
    ASSERT_TRUE(recursion);
    EXPECT_EQ(recursion->number(), -2706);

    // Deep expressions in every call use the stack fastest.
    const auto deep = runError("on f(n)\nreturn my f(n + 1)" + QString(" + 1").repeated(390) +
                               "\nend f\nmy f(1)");
    // Each call here carries an expression 390 additions deep, so fewer calls reach the limit, and
    // it must still end with -2706.
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->number(), -2706);

    // An empty endless repeat is stopped by the step count with -2700 and a message saying it ran
    // too long.
    const auto endless = runError("repeat\nend repeat", small);
    ASSERT_TRUE(endless);
    EXPECT_EQ(endless->number(), -2700);
    EXPECT_TRUE(endless->message().contains("ran too long"));

    // A try inside the loop must not catch the step-limit error, or the loop would never end.
    const auto swallowed = runError("repeat\ntry\nset x to 1\nend try\nend repeat", small);
    ASSERT_TRUE(swallowed);
    EXPECT_EQ(swallowed->number(), -2700);

    // Each failed call tries again from its error handler, doubling the work per level; only some
    // error is required here.
    const auto exponential =
        runError("on f()\ntry\nmy f()\non error\nmy f()\nend try\nend f\nmy f()", small);
    ASSERT_TRUE(exponential);

    // Doubling a 2-character text 40 times would reach 2^41 characters, so the size check ends it
    // with -108 long before.
    const auto text = runError("set s to \"ab\"\nrepeat 40 times\nset s to s & s\nend repeat");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->number(), -108);

    // Wrapping a list in itself 500 times nests deeply enough to end with the same -2706 as
    // recursion.
    const auto nesting = runError("set L to {}\nrepeat 500 times\nset L to {L}\nend repeat");
    ASSERT_TRUE(nesting);
    EXPECT_EQ(nesting->number(), -2706);
}

// The step limit grows with what a handler is called with from outside: one step for the
// call and one per turn reach it exactly, one turn more ends the script.
TEST(ScriptInterpreter, TheStepLimitGrowsWithTheArguments) {
    // A budget of 100 steps plus 8 for each character or item handed in from outside.
    ScriptLimits limits;
    limits.maxSteps = 100;
    limits.stepsPerArgumentItem = 8;
    const QString source = "on f(n, x)\nrepeat n times\nend repeat\nend f";
    const struct {
        const char* name;
        ScriptValue given;
        // The text row is 4 code units because the emoji is a surrogate pair; the list row counts
        // its 2 items, 2 + 1 characters and the inner list's 1 item for 6; the record counts its 1
        // field and 2 characters for 3.
        std::int64_t items;  // characters (UTF-16 code units) and items, all the way down
    } rows[] = {
        {"nothing", ScriptValue::missing(), 0},
        {"a number", ScriptValue(12345), 0},
        {"a text", ScriptValue("e\u0301\U0001F44D"), 4},
        {"a list", ScriptValue(ScriptList{"ab", ScriptList{"c"}}), 6},
        {"a record", ScriptValue(ScriptFields{{"a", "xy"}}), 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // For the list row this is 100 + 8 × 6 = 148: 147 turns plus the call step use exactly 148
        // steps.
        const std::int64_t limit = 100 + 8 * row.items;
        EXPECT_NO_THROW(run(source, "f", {ScriptValue(limit - 1), row.given}, limits));
        // One more turn needs limit + 1 steps, so the run stops and reports the limit itself in
        // its message.
        const auto past = ScriptTest::errorOf([&] {
            run(source, "f", {ScriptValue(limit), row.given}, limits);
        });
        ASSERT_TRUE(past);
        EXPECT_EQ(past->number(), -2700);
        EXPECT_EQ(
            past->message(),
            QStringLiteral("The script was stopped after %1 steps: it ran too long.").arg(limit));
    }
    // A text the script makes itself, passed to its own handler, buys no steps.
    const auto own = runError(
        "on g(s)\nrepeat 200 times\nend repeat\nend g\nmy g(\"" + QString(100, 'a') + "\")",
        limits);
    // The call from the script's own top level adds nothing for its 100-character text, so 200
    // turns exceed the budget of 100.
    ASSERT_TRUE(own);
    EXPECT_EQ(own->number(), -2700);
}

// A stop requested before the run starts still ends the script, reported as a user cancel with
// -128.
TEST(ScriptInterpreter, AStopRequestEndsTheScript) {
    std::stop_source stop;
    stop.request_stop();
    const auto error = ScriptTest::errorOf(
        [&] { run("repeat 3 times\nset x to 1\nend repeat", "run", {}, {}, stop.get_token()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), -128);
    EXPECT_EQ(error->message(), "User canceled.");
}

}  // namespace
