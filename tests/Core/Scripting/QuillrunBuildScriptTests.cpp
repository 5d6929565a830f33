/*
 * Tests how Quillrun::buildScript fits an AppleScript body into the stored script template.
 * Template comments and blank lines are dropped, lines are trimmed, and the body lands inside the
 * tell block after "tell application System Events". Argument keys become the parameters of
 * runWithVariables, and success and failure calls become "my" calls. The static helpers for
 * argument keys and values, blank-line dropping and Apple event descriptors are tested as well.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "Core/Scripting/Quillrun.h"
#include "Core/Scripting/ScriptTemplate.h"
#include "QStringPrinting.h"

namespace {

using Platform::AppleEventDescriptor;

// Builds with a fresh runner, which must not end in a newline, and splits the result into lines. A
// one-line body gives 75 lines, and the body starts at index 9.
QStringList builtLines(const QString& body, const Quillrun::ArgumentPairs& arguments = {}) {
    Quillrun runner;
    runner.appleScript = body;
    runner.argsSorted = arguments;
    const QString script = runner.buildScript();
    EXPECT_FALSE(script.endsWith('\n'));
    return script.split('\n');
}

// The template contributes 74 lines around a one-line body. Its own failure call becomes "return
// my failure(0)", and no built line is a comment or blank.
TEST(QuillrunBuildScript, WrapsTheBodyInTheTemplatesSeventyFiveLines) {
    const QStringList lines = builtLines("set x to 1");
    ASSERT_EQ(lines.size(), 75);
    EXPECT_EQ(lines[0], "use AppleScript version \"2.4\"");
    EXPECT_EQ(lines[3], "property CA : a reference to current application");
    EXPECT_EQ(lines[7], "on runWithVariables()");
    EXPECT_EQ(lines[8], "tell application \"System Events\"");
    EXPECT_EQ(lines[9], "set x to 1");
    EXPECT_EQ(lines[10], "end tell");
    // The template's own line 12 is rewritten with the rest.
    EXPECT_EQ(lines[11], "return my failure(0)");
    EXPECT_EQ(lines[14], "return {true, \"\", jsonStringify(listOfReturnValues)}");
    EXPECT_EQ(lines[19], "on jsonStringify(dataStructure) --> String");
    EXPECT_EQ(lines[23],
              "set jsonData to NSJSONSerialization's dataWithJSONObject:ds options:5 "
              "|error|:(missing value)");
    EXPECT_EQ(lines[26], "end jsonStringify");
    EXPECT_EQ(lines[27], "on replaceNullsWithMissingValues(dataStructure)");
    EXPECT_EQ(lines[74], "end splitString");
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith("--")) << line.toStdString();
        EXPECT_FALSE(line.trimmed().isEmpty());
    }
}

// The stored template still has comment lines, empty and tab-only lines, and the body placeholder
// indented by two tabs. The built script has none of these.
TEST(QuillrunBuildScript, StoredTemplateHasCommentsBlankAndTabOnlyLines) {
    const QStringList stored = scriptTemplate().split('\n');
    EXPECT_TRUE(scriptTemplate().endsWith('\n'));
    EXPECT_TRUE(stored.contains("-- MARK: - Main handler"));
    EXPECT_TRUE(stored.contains(""));
    EXPECT_TRUE(stored.contains("\t"));
    EXPECT_TRUE(stored.contains("\t\t__APPLESCRIPT__"));
}

// The keys fill the handler's parameter list. The body goes in after that, so "__ARGKEYS__" inside
// it stays as written.
TEST(QuillrunBuildScript, ArgumentKeysNameTheHandlersParameters) {
    const QStringList lines =
        builtLines("return success({a, b}) -- __ARGKEYS__", {{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(lines[7], "on runWithVariables(a, b)");
    // The body goes in after the keys, so a placeholder inside it stays as written.
    EXPECT_EQ(lines[9], "return my success({a, b}) -- __ARGKEYS__");
}

// Calls are rewritten even inside a text literal. A call that already reads "my success" is not
// prefixed again.
TEST(QuillrunBuildScript, RewritesResultCallsEverywhere) {
    const QStringList lines = builtLines(
        "return success()\nreturn success({\"x\"})\nreturn failure(3)\n"
        "set t to \"return success(\"\nreturn my success({})");
    EXPECT_EQ(
        lines.mid(9, 5),
        (QStringList{"return my success({})", "return my success({\"x\"})", "return my failure(3)",
                     "set t to \"return my success(\"", "return my success({})"}));
}

struct LineCase {
    const char* name;
    const char* body;
    QStringList expected;  // the body's lines as built
};

class LineProcessing : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineProcessing, TrimsAndDropsLines) {
    const QStringList lines = builtLines(QString::fromUtf8(GetParam().body));
    // The template supplies 74 of the lines, so the rest are the body's lines.
    const qsizetype bodyLines = lines.size() - 74;
    EXPECT_EQ(lines.mid(9, bodyLines), GetParam().expected);
}

// Unicode space separators trim like blanks. Lines inside a text literal are handled like any
// other: blank and comment lines inside it are dropped, and leading blanks are trimmed. "a\r"
// keeps its carriage return, while a line holding only one is dropped. A comment on the last line
// is dropped too.
INSTANTIATE_TEST_SUITE_P(
    Quillrun, LineProcessing,
    ::testing::Values(
        LineCase{"BlanksAndTabs", "  \tset x to 1 \t\n\tset y to 2", {"set x to 1", "set y to 2"}},
        LineCase{"SpaceSeparators", "\u00A0\u2003set x to 1\u3000", {"set x to 1"}},
        LineCase{"BlankLines", "a\n\n   \n\t\nb", {"a", "b"}},
        LineCase{"CommentLines", "a\n  -- gone\n--also gone\nb -- kept", {"a", "b -- kept"}},
        LineCase{"InsideTextLiterals",
                 "set t to \"one\n\n  -- two\n   three  \"",
                 {"set t to \"one", "three  \""}},
        LineCase{"CarriageReturns", "a\r\nb\n\r\nc", {"a\r", "b", "c"}},
        LineCase{"CommentOnLastLine", "a\n-- last", {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys and values keep the pairs' order. dropBlankLines removes lines made only of whitespace,
// including tab plus carriage return and the line separator U+2028.
TEST(Quillrun, ArgumentKeysValuesAndBlankLines) {
    const Quillrun::ArgumentPairs pairs{{"inputText", "hi"}, {"targetName", "App"}};
    EXPECT_EQ(Quillrun::argumentKeys(pairs), (QStringList{"inputText", "targetName"}));
    EXPECT_EQ(Quillrun::argumentValues(pairs), (QStringList{"hi", "App"}));
    EXPECT_EQ(Quillrun::dropBlankLines({"a", " ", "\t\r", "", "b", "\u2028"}),
              (QStringList{"a", "b"}));
}

// Text becomes a text descriptor, and an integer or empty variant gives none. Lists convert item
// by item, a string list becomes a nested list, and the 7 is left out without a gap.
TEST(Quillrun, AppleEventDescriptorsOfTextsAndLists) {
    EXPECT_EQ(Quillrun::appleEventDescriptor(QString("x")), AppleEventDescriptor::text("x"));
    EXPECT_FALSE(Quillrun::appleEventDescriptor(42));
    EXPECT_FALSE(Quillrun::appleEventDescriptor(QVariant()));

    // Items that convert to nothing leave no gap.
    const auto list = Quillrun::appleEventDescriptor(
        QVariantList{QString("a"), 7, QStringList{"b", "c"}, QString("d")});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->description(),
              "[ 'utxt'(\"a\"), [ 'utxt'(\"b\"), 'utxt'(\"c\") ], 'utxt'(\"d\") ]");
}

}  // namespace
