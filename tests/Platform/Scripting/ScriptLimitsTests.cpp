/*
 * Checks each resource bound of the script interpreter at its edge. Every LimitCase builds a
 * script with exactly its limit of one nested or repeated construct, and that script must load and
 * run, or only parse for rows marked not to run. The same builder with one more must then fail
 * with the row's error number and a message containing the row's text. The rows cover source
 * nesting, operator chains, values built at run time, handler calls, evaluation depth, and text
 * and list lengths, the last ones under small custom ScriptLimits. A separate test pins the
 * default ScriptLimits values that the rows' constants rely on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Scripting/ScriptParser.h"
#include "ScriptTestSupport.h"

// Each bound of docs/script-subset.md, reached exactly and passed by one.
namespace {

using namespace Platform;

// Repeats the UTF-8 text n times; an n of 0 gives an empty string, so a builder called with a
// small n still yields a well-formed script.
QString times(const char* text, int n) {
    return QString::fromUtf8(text).repeated(n);
}

// Wraps one statement in n openers followed by n closers, so the innermost statement sits n blocks
// deep; for example, n = 2 gives two "if true then" lines, the set, then two "end if" lines.
QString blocks(const char* open, const char* close, int n) {
    return times(open, n) + "set x to 1\n" + times(close, n);
}

// Keeps every default except the text length bound, so a row can hit that bound alone with a short
// script; the two builders below do the same for their own bound.
ScriptLimits withTextLength(qsizetype length) {
    ScriptLimits limits;
    limits.maxTextLength = length;
    return limits;
}

ScriptLimits withListLength(qsizetype length) {
    ScriptLimits limits;
    limits.maxListLength = length;
    return limits;
}

ScriptLimits withEvaluationDepth(int depth) {
    ScriptLimits limits;
    limits.maxEvaluationDepth = depth;
    return limits;
}

// One row of the table: source(limit) must succeed and source(limit + 1) must fail, both under
// limits.
struct LimitCase {
    const char* name;
    int limit;                           // the largest n that loads and runs
    std::function<QString(int)> source;  // a script with n of what is bounded
    int number;                          // the error at limit + 1
    // Only containment is checked, so this needs to be just a part of the error's message.
    const char* message;
    // Default-constructed, so rows that leave it out run under the default bounds.
    ScriptLimits limits = {};
    bool runs = true;  // false: at the limit the script only parses (it needs what isn't there)
};

// Lets gtest name a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class ScriptLimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ScriptLimitsTest, HoldAtTheLimitAndFailOnePast) {
    const LimitCase& c = GetParam();
    // Built once and used by whichever branch below applies.
    const QString atLimit = c.source(c.limit);
    // Rows with runs false, such as Methods (it calls f of s, which its script never defines), are
    // checked at the limit by parsing only. One past still goes through runError and must fail
    // there with the row's error.
    if (c.runs) {
        const auto error = ScriptTest::runError(atLimit, c.limits);
        // The streamed description is built only when the expectation fails, that is, when error
        // holds a value, so the dereference always has one.
        EXPECT_FALSE(error) << error->localizedDescription().toStdString();
    } else {
        EXPECT_FALSE(ScriptTest::errorOf([&] { parseScript(atLimit); }));
    }
    // Same builder with one more, so the only difference from the passing script is the crossed
    // bound.
    const auto past = ScriptTest::runError(c.source(c.limit + 1), c.limits);
    // ASSERT stops the test here, so past is never dereferenced below when empty.
    ASSERT_TRUE(past);
    EXPECT_EQ(past->number(), c.number);
    EXPECT_TRUE(past->message().contains(QString::fromUtf8(c.message)))
        << past->message().toStdString();
}

// Shared limit of every source-nesting and value-nesting row; the defaults test checks that it
// equals maxNesting and maxValueNesting.
constexpr int nesting = 100;
constexpr const char* tooDeep = "is nested too deeply.";

INSTANTIATE_TEST_SUITE_P(
    ScriptInterpreter, ScriptLimitsTest,
    ::testing::Values(
        // One limit for every form that nests in the source.
        LimitCase{"IfBlocks", nesting,
                  [](int n) { return blocks("if true then\n", "end if\n", n); }, -2740, tooDeep},
        LimitCase{"RepeatBlocks", nesting,
                  [](int n) { return blocks("repeat 1 times\n", "end repeat\n", n); }, -2740,
                  tooDeep},
        LimitCase{"TryBlocks", nesting, [](int n) { return blocks("try\n", "end try\n", n); },
                  -2740, tooDeep},
        LimitCase{"TellBlocks", nesting,
                  [](int n) {
                      // The assignment sits outside the blocks, so each of the n levels is a tell
                      // block.
                      return "set A to application \"Finder\"\n" +
                             blocks("tell A\n", "end tell\n", n);
                  },
                  -2740, tooDeep},
        LimitCase{"BlocksInAHandler", nesting,
                  [](int n) {
                      // The blocks sit in a handler body and the last line calls the handler, so
                      // the bound applies inside handlers as well as at top level.
                      return "on f()\n" + blocks("if true then\n", "end if\n", n) + "end f\nmy f()";
                  },
                  -2740, tooDeep},
        LimitCase{"OneLineIf", nesting,
                  [](int n) { return times("if true then ", n) + "set x to 1"; }, -2740, tooDeep},
        LimitCase{"OneLineTell", nesting,
                  [](int n) {
                      return "set A to application \"System Events\"\n" + times("tell A to ", n) +
                             "set x to 1";
                  },
                  -2740, tooDeep},
        LimitCase{"Not", nesting, [](int n) { return "return " + times("not ", n) + "true"; },
                  -2740, tooDeep},
        LimitCase{"UnaryMinus", nesting, [](int n) { return "return " + times("- ", n) + "1"; },
                  -2740, tooDeep},
        LimitCase{"UnaryPlus", nesting, [](int n) { return "return " + times("+ ", n) + "1"; },
                  -2740, tooDeep},
        LimitCase{"Parentheses", nesting,
                  [](int n) { return "return " + times("(", n) + "1" + times(")", n); }, -2740,
                  tooDeep},
        LimitCase{"Lists", nesting, [](int n) { return "return " + times("{", n) + times("}", n); },
                  -2740, tooDeep},
        LimitCase{"Records", nesting,
                  [](int n) { return "return " + times("{a:", n) + "1" + times("}", n); }, -2740,
                  tooDeep},
        LimitCase{"ListsInParentheses", nesting,
                  [](int n) {
                      // Alternates parentheses and braces so both kinds count toward one depth.
                      // For n = 3, open is "({(" and close, built by prepend, is ")})", giving
                      // ({(1)}).
                      QString open, close;
                      for (int i = 0; i < n; ++i) {
                          open += i % 2 ? "{" : "(";
                          close.prepend(i % 2 ? "}" : ")");
                      }
                      return "return " + open + "1" + close;
                  },
                  -2740, tooDeep},
        LimitCase{"Calls", nesting,
                  [](int n) {
                      // f returns its argument, so the n nested calls f(f(...f(1))) also run and
                      // nest n deep.
                      return "on f(x)\nreturn x\nend f\nreturn " + times("f(", n) + "1" +
                             times(")", n);
                  },
                  -2740, tooDeep},
        LimitCase{"CallsWithMy", nesting,
                  [](int n) {
                      return "on f(x)\nreturn x\nend f\nreturn " + times("my f(", n) + "1" +
                             times(")", n);
                  },
                  -2740, tooDeep},
        LimitCase{"Methods",
                  nesting,
                  [](int n) { return "return " + times("s's f:", n) + "1"; },
                  -2740,
                  tooDeep,
                  {},
                  false},
        LimitCase{"Elements", nesting,
                  [](int n) { return "return " + times("character 1 of ", n) + "\"a\""; }, -2740,
                  tooDeep},
        LimitCase{"Properties", nesting,
                  [](int n) { return "return " + times("contents of ", n) + "1"; }, -2740, tooDeep},
        LimitCase{"Counts", nesting,
                  [](int n) { return "return " + times("count of ", n) + "\"a\""; }, -2740,
                  tooDeep},
        LimitCase{"Applications", nesting,
                  [](int n) { return "return " + times("application ", n) + "\"Finder\""; }, -2740,
                  tooDeep},
        // Operators in a row nest in the tree, not in the parser.
        LimitCase{"ExpressionTree", 400, [](int n) { return "return 1" + times(" + 1", n - 1); },
                  -2740, tooDeep},
        // Lists and records that a script builds while it runs.
        LimitCase{"ListValues", nesting,
                  [](int n) {
                      // The loop wraps the starting empty list n - 1 times, so the result is n
                      // lists deep; at n = 100, that is 99 wraps around {} for 100 levels.
                      return QStringLiteral(
                                 "set L to {}\nrepeat %1 times\nset L to {L}\n"
                                 "end repeat\nreturn L")
                          .arg(n - 1);
                  },
                  -2706, "Stack overflow."},
        LimitCase{"RecordValues", nesting,
                  [](int n) {
                      // {a:1} counts as one level and each of the n - 1 wraps adds one, giving n.
                      return QStringLiteral(
                                 "set R to {a:1}\nrepeat %1 times\nset R to {a:R}\n"
                                 "end repeat\nreturn R")
                          .arg(n - 1);
                  },
                  -2706, "Stack overflow."},
        LimitCase{"ListValuesAppended", nesting,
                  [](int n) {
                      // n - 2 wraps make L n - 1 deep, and appending it to M adds the last level,
                      // so depth n is reached only through "set end of".
                      return QStringLiteral(
                                 "set L to {}\nrepeat %1 times\nset L to {L}\n"
                                 "end repeat\nset M to {}\nset end of M to L\n"
                                 "return M")
                          .arg(n - 2);
                  },
                  -2706, "Stack overflow."},
        // A list reached inside another takes no more than the bound allows from where it is.
        LimitCase{"ListValuesExtendedInside", nesting,
                  [](int n) {
                      // D is n - 2 deep. A is {{}}, so D goes in at A's third level, and the total
                      // is 2 + (n - 2) = n.
                      return QStringLiteral(
                                 "set D to {}\nrepeat %1 times\nset D to {D}\nend repeat\n"
                                 "set A to {{}}\nset end of item 1 of A to D\nreturn A")
                          .arg(n - 3);
                  },
                  -2706, "Stack overflow."},
        LimitCase{"RecordValuesSetInside", nesting,
                  [](int n) {
                      // D, n - 2 deep, is set as c of X. The row expects R to reach depth n
                      // through X, which is taken from inside R, so the bound is enforced from
                      // where D lands.
                      return QStringLiteral(
                                 "set D to {}\nrepeat %1 times\nset D to {D}\nend repeat\n"
                                 "set R to {a:{b:1}}\nset X to a of R\nset c of X to D\n"
                                 "return R")
                          .arg(n - 3);
                  },
                  -2706, "Stack overflow."},
        // A bridged dictionary holds copies, so it nests like a record and never holds itself.
        LimitCase{"DictionaryValues", nesting,
                  [](int n) {
                      // L, n - 1 deep, under key k puts the dictionary at depth n. The entry under
                      // "self" is set while dict is still empty.
                      return QStringLiteral(
                                 "use framework \"Foundation\"\n"
                                 "set L to {}\nrepeat %1 times\nset L to {L}\nend repeat\n"
                                 "set dict to current application's NSMutableDictionary's "
                                 "dictionary()\n"
                                 "dict's setObject:{dict} forKey:\"self\"\n"
                                 "dict's setObject:L forKey:\"k\"\n"
                                 "return current application's NSJSONSerialization's "
                                 "dataWithJSONObject:dict options:0 |error|:(missing value)")
                          .arg(n - 2);
                  },
                  -2706, "Stack overflow."},
        LimitCase{"HandlerCalls", 150,
                  [](int n) {
                      // The run handler is the first call.
                      return QStringLiteral(
                                 "on f(n)\nif n > 1 then return my f(n - 1)\nend f\n"
                                 "my f(%1)")
                          .arg(n - 1);
                  },
                  -2706, "Stack overflow."},
        // The statement and each operator of its expression are one evaluation each.
        LimitCase{"Evaluations", 50, [](int n) { return "return 1" + times(" + 1", n - 2); }, -2706,
                  "Stack overflow.", withEvaluationDepth(50)},
        // Texts and lists too long for the memory, against smaller bounds than the defaults
        // (checked below) so the rows stay fast.
        LimitCase{"TextLiteral", 8, [](int n) { return "return \"" + QString(n, 'a') + "\""; },
                  -108, "Out of memory.", withTextLength(8)},
        LimitCase{"TextJoined", 8,
                  [](int n) { return "return \"" + QString(n - 1, 'a') + "\" & \"a\""; }, -108,
                  "Out of memory.", withTextLength(8)},
        LimitCase{"TextOfAList", 8,
                  [](int n) { return "return {\"" + QString(n - 1, 'a') + "\", \"a\"} as text"; },
                  -108, "Out of memory.", withTextLength(8)},
        LimitCase{"ListLiteral", 4, [](int n) { return "return {" + times("1, ", n - 1) + "1}"; },
                  -108, "Out of memory.", withListLength(4)},
        LimitCase{"ListAppended", 4,
                  [](int n) {
                      // Appends n items one at a time to an empty list, so the bound is hit by an
                      // append rather than by a literal.
                      return QStringLiteral(
                                 "set L to {}\nrepeat %1 times\nset end of L to 1\nend repeat")
                          .arg(n);
                  },
                  -108, "Out of memory.", withListLength(4)},
        LimitCase{"ListsJoined", 4,
                  [](int n) { return "return {" + times("1, ", n - 2) + "1} & 2"; }, -108,
                  "Out of memory.", withListLength(4)},
        LimitCase{"CharactersOfAText", 4,
                  [](int n) { return "return characters of \"" + QString(n, 'a') + "\""; }, -108,
                  "Out of memory.", withListLength(4)}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbers the docs give are the ones in force.
TEST(ScriptLimits, TheDefaultsAreTheDocumentedOnes) {
    // Default-constructed, so its fields show the defaults; maxNesting and maxExpressionDepth are
    // read as statics.
    const ScriptLimits limits;
    EXPECT_EQ(ScriptLimits::maxNesting, 100);
    // 400 is also the ExpressionTree row's limit, which runs under the defaults.
    EXPECT_EQ(ScriptLimits::maxExpressionDepth, 400);
    EXPECT_EQ(limits.maxValueNesting, 100);
    // 150 matches the HandlerCalls row, which runs under the default limits.
    EXPECT_EQ(limits.maxCallDepth, 150);
    // The Evaluations row lowers this to 50 so that its script stays short.
    EXPECT_EQ(limits.maxEvaluationDepth, 2000);
    EXPECT_EQ(limits.maxSteps, 5'000'000);
    EXPECT_EQ(limits.stepsPerArgumentItem, 8);
    // The text and list rows use 8 and 4 instead, keeping their scripts small.
    EXPECT_EQ(limits.maxTextLength, 16 * 1024 * 1024);
    EXPECT_EQ(limits.maxListLength, 1024 * 1024);
}

}  // namespace
