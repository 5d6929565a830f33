/*
 * Checks the parser's error reporting and its depth guard. Each SyntaxCase parses a bad script and
 * must get the row's error number and the exact message with its line. The localized description
 * must be that message followed by the number in parentheses. Another test feeds eleven shapes of
 * very deep or very long input and expects each to be refused as nested too deeply. The last test
 * parses a typing script of the kind callers send and checks that its handlers and parameters come
 * out under the expected keys.
 */
#include <gtest/gtest.h>

#include "Platform/Scripting/ScriptParser.h"
#include "ScriptTestSupport.h"

namespace {

using namespace Platform;

// The message is compared in full, so each row fixes both the wording and the reported line.
struct SyntaxCase {
    const char* name;
    const char* source;
    int number;
    const char* message;  // the whole message, naming the line
};

class SyntaxErrors : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(SyntaxErrors, NameTheLine) {
    // Only parseScript runs, with no interpreter, so only errors raised while parsing can satisfy
    // a row.
    const auto error =
        ScriptTest::errorOf([&] { parseScript(QString::fromUtf8(GetParam().source)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), GetParam().number);
    EXPECT_EQ(error->message(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(error->localizedDescription(), QString::fromUtf8(GetParam().message) +
                                                 QStringLiteral(" (%1)").arg(GetParam().number));
}

INSTANTIATE_TEST_SUITE_P(
    ScriptParser, SyntaxErrors,
    ::testing::Values(SyntaxCase{"UnclosedTell", "tell application \"X\"\nactivate\n", -2741,
                                 "Line 3: Expected \"end tell\" but found end of script."},
                      SyntaxCase{"WrongEnd", "repeat 2 times\nactivate\nend tell", -2741,
                                 "Line 3: Expected \"end repeat\" but found \"end tell\"."},
                      SyntaxCase{"WrongHandlerEnd", "on f()\nreturn 1\nend g", -2741,
                                 "Line 3: Expected \"end f\" but found \"end g\"."},
                      SyntaxCase{"UnterminatedText", "set x to \"abc\nreturn x", -2741,
                                 "Line 1: Expected \"\"\" but found end of script."},
                      SyntaxCase{"UnknownToken", "return 1\nset x to 1 @ 2", -2740,
                                 "Line 2: Unknown token \"@\"."},
                      SyntaxCase{"MissingTo", "set x 5", -2741,
                                 "Line 1: Expected \"to\" but found \"5\"."},
                      SyntaxCase{"UnclosedList", "return {1, 2", -2741,
                                 "Line 1: Expected \"}\" but found end of line."},
                      SyntaxCase{"MissingExpression", "\n\nreturn 1 +", -2741,
                                 "Line 3: Expected expression but found end of line."},
                      SyntaxCase{"TrailingTokens", "return 1 2", -2741,
                                 "Line 1: Expected end of line but found \"2\"."},
                      SyntaxCase{"UnknownEscape", "return \"\\q\"", -2740,
                                 "Line 1: Unknown escape sequence \"\\q\" in a text."},
                      SyntaxCase{"UnclosedComment", "(* never closed\nreturn 1", -2741,
                                 "Line 1: Expected \"*)\" but found end of script."},
                      SyntaxCase{"DuplicateHandler", "on f()\nend f\non F()\nend F", -2752,
                                 "Line 3: The handler F is defined more than once."},
                      SyntaxCase{"DuplicateParameter", "on f(a, A)\nend f", -2750,
                                 "Line 1: The parameter A is declared more than once."},
                      SyntaxCase{"DuplicateProperty", "property p : 1\nproperty p : 2", -2751,
                                 "Line 2: The property p is declared more than once."},
                      SyntaxCase{"ExitOutsideRepeat", "exit repeat", -2755,
                                 "Line 1: \"exit repeat\" can only be used inside a repeat loop."},
                      SyntaxCase{"HandlerInsideHandler", "on f()\non g()\nend g\nend f", -2740,
                                 "Line 2: A handler can't go inside another handler."},
                      SyntaxCase{"UnknownFramework", "use framework \"AppKit\"", -2740,
                                 "Line 1: The framework \"AppKit\" is not available."},
                      SyntaxCase{"ReservedWordAsVariable", "set then to 1", -2741,
                                 "Line 1: Expected expression but found \"then\"."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptParser, RefusesInputNestedTooDeeply) {
    // 5000 levels, fifty times the nesting bound of 100, so the refusal must come long before the
    // innermost 1.
    const QString parentheses = "return " + QString(5000, '(') + "1" + QString(5000, ')');
    // 50,000 additions in one flat chain, far past the expression depth bound of 400.
    const QString chain = "return 1" + QString(" + 1").repeated(50'000);
    QString blocks;
    // 300 ifs, three times the nesting bound.
    for (int i = 0; i < 300; ++i) blocks += "if true then\n";
    for (int i = 0; i < 300; ++i) blocks += "end if\n";
    QString lists = "return ";
    lists += QString(5000, '{') + QString(5000, '}');
    const QString elements = "return " + QString("item 1 of ").repeated(5000) + "L";
    const QString properties = "return " + QString("name of ").repeated(5000) + "x";
    const QString references = "return " + QString("a reference to ").repeated(5000) + "x";
    const QString negations = "return " + QString("not ").repeated(5000) + "true";
    const QString minuses = "return " + QString("- ").repeated(5000) + "1";
    // 20,000 one-line ifs and 10,000 one-line tells, each chained on a single line with no line
    // breaks.
    const QString oneLineIfs = QString("if true then ").repeated(20'000) + "set x to 1";
    const QString oneLineTells =
        QString("tell application \"System Events\" to ").repeated(10'000) + "set x to 1";
    // Every shape must give the same number and wording, whichever construct reaches the bound.
    for (const QString& source : {parentheses, chain, blocks, lists, elements, properties,
                                  references, negations, minuses, oneLineIfs, oneLineTells}) {
        const auto error = ScriptTest::errorOf([&] { parseScript(source); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number(), -2740);
        EXPECT_TRUE(error->message().contains("nested too deeply"))
            << error->message().toStdString();
    }
}

// Only parses the script, so the applications and processes it names never have to exist.
TEST(ScriptParser, ReadsTheTypingScriptsOfItsCallers) {
    // The keystroke body as the typing action wraps it for a named application, with the text
    // and the target's name arriving as handler arguments.
    const QString script =
        "on runWithVariables(inputText, targetName)\n"
        "tell application \"System Events\"\n"
        "tell application targetName\n"
        "activate\n"
        "try\n"
        "set frontmost to true\n"
        "end try\n"
        "end tell\n"
        "tell process targetName\n"
        "repeat with i from 1 to count of characters in inputText\n"
        "set frontmost to true\n"
        "set currentChar to character i of inputText\n"
        "keystroke currentChar using {command down, shift down}\n"
        "key up {command, shift}\n"
        "delay 0.15\n"
        "end repeat\n"
        "end tell\n"
        "tell process (frontmost application)\n"
        "keystroke \"x\" using {}\n"
        "key up {}\n"
        "end tell\n"
        "set x to first application process\n"
        "set y to first application process whose frontmost is true\n"
        "end tell\n"
        "return my failure(0)\n"
        "end runWithVariables\n"
        "on failure(code)\nreturn {false, \"\", code}\nend failure";
    const Syntax::Script parsed = parseScript(script);
    // Handler names are keyed in lower case, so runWithVariables is found as runwithvariables,
    // while the parameter names below keep their case.
    ASSERT_EQ(parsed.handlers.count("runwithvariables"), 1u);
    EXPECT_EQ(parsed.handlers.at("runwithvariables").parameters,
              (std::vector<QString>{"inputText", "targetName"}));
    EXPECT_EQ(parsed.handlers.count("failure"), 1u);
}

}  // namespace
