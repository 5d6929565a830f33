/*
 * Exercises the command-line shortcuts host end to end: each fixture test calls the fixture's run
 * with an argument list and checks the returned exit status, standard output, standard error and,
 * where asked, the confirmation requests. The exit statuses tested are 0 for success, 1 for a
 * failing or unconfirmed action, and 2 for usage errors, whose message starts with
 * "trevalk-shortcuts: ". Plain output escapes control characters while JSON output keeps them,
 * replacing lone surrogates. The two TerminalConfirmation tests use no fixture: they point
 * standard input at /dev/null or a pseudo-terminal, call askOnTerminal directly, and restore the
 * saved descriptor afterwards.
 */
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QJsonArray>
#include <optional>
#include <thread>

#include "HostFixture.h"

using HostTest::HostFixture;

namespace {

class HostCommands : public HostFixture {
protected:
    // Resets the desktop before every test so no test depends on what an earlier one saved; a
    // failed reset is a fatal SetUp failure, so the test body is skipped.
    void SetUp() override { ASSERT_EQ(run({"desktop", "reset"}).status, 0); }
};

// QJsonDocument parses only an object or array at top level, so the text is wrapped in brackets
// and the first element taken; this lets a bare scalar through, e.g. "null\n" becomes "[null\n]",
// whose first element is a JSON null.
QJsonValue parsed(const QString& text) {
    return QJsonDocument::fromJson(("[" + text + "]").toUtf8()).array().first();
}

}  // namespace

// The plain form is one "identifier<TAB>title" line per action in catalog order; the JSON form
// keeps that order, so index 1 is Pick Basket.
TEST_F(HostCommands, ActionsListsIdentifierTabTitle) {
    const auto outcome = run({"actions"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out,
              "WexoToy_FillBasket\tFill Basket (β)\nWexoToy_PickBaskets\tPick Basket (β)\n"
              "WexoToy_Fail\tFail (β)\nWexoToy_Activate\tActivate (β)\n"
              "WexoToy_MakeBaskets\tMake Baskets (β)\nWexoToy_MakeLabels\tMake Labels (β)\n");
    EXPECT_EQ(outcome.err, "");
    const auto json = parsed(run({"--json", "actions"}).out).toArray();
    ASSERT_EQ(json.size(), 6);
    EXPECT_EQ(json[1].toObject()["title"].toString(), "Pick Basket (β)");
}

TEST_F(HostCommands, DescribeShowsEveryParameter) {
    // The action is named by its title here, showing describe accepts a title as well as an
    // identifier.
    const auto outcome = run({"describe", "Fill Basket (β)"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out,
              "WexoToy_FillBasket\tFill Basket (β)\n"
              "result: Basket (Basket (toy, static snapshot))\n"
              "\nshop\n"
              "  type: Shop (Shop (toy))\n"
              "  title: Shop\n"
              "  description: Where to buy.\n"
              "  default: market (Market Hall)\n"
              "  offered values: from ShopsProvider\n"
              "\nfruit\n"
              "  type: Fruit (Fruit kind)\n"
              "  title: Fruit\n"
              "  description: What to buy.\n"
              "  default: pear (a pear)\n"
              "  offered values: apple (an apple), pear (a pear), quince (a quince)\n"
              "\nlabel\n"
              "  type: Text\n"
              "  title: Label\n"
              "  description: none\n"
              "  default: none (required)\n"
              "  input: ASCII-capable keyboard, no automatic capitalisation, single line, "
              "no autocorrection, no smart quotes, no smart dashes\n"
              "\nnote\n"
              "  type: Text\n"
              "  title: Note\n"
              "  description: Optional.\n"
              "  default: none (optional)\n"
              "\ncount\n"
              "  type: Integer\n"
              "  title: Count\n"
              "  description: How many.\n"
              "  default: none (required)\n"
              "\nisPaid\n"
              "  type: Boolean\n"
              "  title: Paid\n"
              "  description: none\n"
              "  default: false\n");
    // A text default is printed in quotes, unlike the enumeration default above, which shows its
    // identifier and title.
    EXPECT_EQ(run({"describe", "WexoToy_Fail"}).out,
              "WexoToy_Fail\tFail (β)\nresult: none\n\nreason\n  type: Text\n  title: Reason\n"
              "  description: none\n  default: \"It went wrong\"\n");
}

// In JSON a missing default or description becomes null rather than the plain form's "none", and a
// boolean default stays a JSON boolean.
TEST_F(HostCommands, DescribeAsJson) {
    const auto json = parsed(run({"--json", "describe", "WexoToy_PickBaskets"}).out).toObject();
    EXPECT_EQ(json["identifier"].toString(), "WexoToy_PickBaskets");
    EXPECT_EQ(json["result"].toObject()["type"].toString(), "Basket");
    EXPECT_TRUE(json["result"].toObject()["optional"].toBool());
    const auto parameters = json["parameters"].toArray();
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters[0].toObject()["type"].toString(), "list of Basket");
    EXPECT_EQ(parameters[0].toObject()["description"].toString(), "The baskets to choose from.");
    EXPECT_TRUE(parameters[0].toObject()["required"].toBool());
    EXPECT_TRUE(parameters[0].toObject()["default"].isNull());
    EXPECT_EQ(parameters[1].toObject()["default"], QJsonValue(false));
    EXPECT_TRUE(parameters[1].toObject()["description"].isNull());
}

TEST_F(HostCommands, SummaryPrintsTheSentenceThenTheFurtherParameters) {
    // Parameters given on the command line fill the sentence and unset ones fall back to defaults
    // (fruit becomes pear); the lines after the sentence have the form "Title: value".
    EXPECT_EQ(run({"summary", "WexoToy_FillBasket", "shop=corner", "count=2"}).out,
              "Buy 2 of a pear at Corner Shop\nLabel: Label\nPaid: false\n");
    EXPECT_EQ(run({"summary", "WexoToy_FillBasket", "fruit=quince", "label=Tea"}).out,
              "Buy a quince at Market Hall\n");
    const auto json =
        parsed(run({"--json", "summary", "WexoToy_FillBasket", "label=Tea"}).out).toObject();
    // Count was not given, so its title stands in the sentence in its place.
    EXPECT_EQ(json["sentence"].toString(), "Buy Count of a pear at Market Hall");
    EXPECT_EQ(json["parameters"].toArray()[0].toObject()["value"].toString(), "Tea");
    EXPECT_EQ(json["parameters"].toArray()[1].toObject()["title"].toString(), "Paid");
}

// The sentence's own line breaks break the line on a terminal; a value's line break and other
// control characters stay escaped.
TEST_F(HostCommands, SummaryShowsItsLineBreaksAsLineBreaks) {
    // catalog_ is pointed at a catalog holding only this action, so this test's runs resolve names
    // against it alone.
    const Platform::IntentCatalog catalog{{&HostTest::WexoToy_ActivateAndWait::definition()}};
    catalog_ = &catalog;
    EXPECT_EQ(run({"summary", "WexoToy_ActivateAndWait", "bundleIdentifier=a\nb\x1b"}).out,
              "Activate a\\nb\\u001b\nand wait\n");
    EXPECT_EQ(
        parsed(run({"--json", "summary", "WexoToy_ActivateAndWait", "bundleIdentifier=a"}).out)
            .toObject()["sentence"]
            .toString(),
        "Activate a\nand wait");
}

TEST_F(HostCommands, OptionsShowProviderSectionsOrEnumerationCases) {
    // A provider-backed parameter prints its section titles, each choice indented as
    // "id<TAB>title", then the default; an enumeration prints one case per line with no sections
    // or default line.
    EXPECT_EQ(run({"options", "WexoToy_FillBasket", "shop"}).out,
              "Near\n  corner\tCorner Shop\nFar\n  market\tMarket Hall\n"
              "default: market\tMarket Hall\n");
    EXPECT_EQ(run({"options", "WexoToy_FillBasket", "fruit"}).out,
              "apple\tan apple\npear\ta pear\nquince\ta quince\n");
    const auto json =
        parsed(run({"--json", "options", "WexoToy_FillBasket", "shop"}).out).toObject();
    EXPECT_EQ(json["provider"].toString(), "ShopsProvider");
    EXPECT_EQ(json["sections"].toArray()[1].toObject()["title"].toString(), "Far");
    EXPECT_EQ(json["default"].toObject()["id"].toString(), "market");
}

TEST_F(HostCommands, RunPrintsDisplayLinesOrJson) {
    auto outcome = run({"run", "WexoToy_FillBasket", "shop=corner", "label=Lunch", "count=3"});
    EXPECT_EQ(outcome.status, 0);
    // Plain output of a successful run is only the result's display line, here "shop title:
    // label".
    EXPECT_EQ(outcome.out, "Corner Shop: Lunch\n");
    EXPECT_EQ(outcome.err, "");

    // An entity may be named by its picker title as well.
    outcome = run({"--json", "run", "Fill Basket (β)", "shop=Market Hall", "label=Tea", "count=1",
                   "isPaid=true", "note=hot"});
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Parameters not given still reach the result with their defaults (fruit is pear), note is
    // stored as a one-element notes array, and a shop named by its title comes back as the entity
    // with id market.
    const QJsonObject basket = parsed(outcome.out).toObject();
    EXPECT_EQ(basket["type"].toString(), "Basket");
    EXPECT_EQ(basket["display"].toString(), "Market Hall: Tea");
    const QJsonObject properties = basket["properties"].toObject();
    EXPECT_EQ(properties["fruit"].toString(), "pear");
    EXPECT_EQ(properties["isPaid"].toBool(), true);
    EXPECT_EQ(properties["notes"].toArray(), QJsonArray{"hot"});
    EXPECT_EQ(properties["shop"].toObject()["id"].toString(), "market");
}

TEST_F(HostCommands, PlainOutputShowsControlCharactersAsEscapesAndJsonKeepsThem) {
    // The label mixes C0 controls (newline, CR, ESC, tab, NUL), DEL, the C1 character U+0085, a
    // printable non-ASCII É, and a literal backslash followed by n.
    const QString label = QStringLiteral("A\nB\r\x1b[31mC\tD") + QChar(0) + QChar(0x7f) +
                          QChar(0x85) + QStringLiteral("É\\n");
    const QStringList arguments{"run", "WexoToy_FillBasket", "shop=corner", "label=" + label,
                                "count=1"};
    auto outcome = run(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Every control character is escaped and the literal backslash is doubled, so the input's
    // backslash-n prints as \\n and cannot be mistaken for an escaped newline; É passes through
    // unchanged.
    EXPECT_EQ(outcome.out, "Corner Shop: A\\nB\\r\\u001b[31mC\\tD\\u0000\\u007f\\u0085É\\\\n\n");

    outcome = run(QStringList{"--json"} + arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
    const QJsonObject basket = parsed(outcome.out).toObject();
    // With --json the display and the label property hold the exact original string.
    EXPECT_EQ(basket["display"].toString(), "Corner Shop: " + label);
    EXPECT_EQ(basket["properties"].toObject()["label"].toString(), label);

    // A summary shows the value where it goes, escaped the same way.
    outcome = run({"summary", "WexoToy_FillBasket", "label=x\ny"});
    // Together these show the value is escaped inside the summary and no raw newline from it
    // reaches the output.
    EXPECT_TRUE(outcome.out.contains("x\\ny")) << outcome.out.toStdString();
    EXPECT_FALSE(outcome.out.contains("x\ny"));
}

TEST_F(HostCommands, JsonOutputWritesALoneSurrogateAsTheReplacementCharacter) {
    const QChar high(0xd83d), low(0xde00), replacement(0xfffd);
    struct Case {
        QString label;
        QString printed;
    };
    // The cases cover a high surrogate alone, a low surrogate alone, a reversed pair (two
    // replacements), and a proper pair, which must pass through intact.
    const Case cases[] = {
        {QString("a") + high + "b", QString("a") + replacement + "b"},
        {QString("a") + low, QString("a") + replacement},
        {QString(high), QString(replacement)},
        {QString(low) + high, QString(replacement) + replacement},
        {QString(high) + low + "!", QString(high) + low + "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed.toStdString());
        const auto outcome = run(
            {"--json", "run", "WexoToy_FillBasket", "shop=corner", "label=" + c.label, "count=1"});
        ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
        EXPECT_FALSE(outcome.out.contains("\\ud8")) << outcome.out.toStdString();
        EXPECT_FALSE(outcome.out.contains("\\ude")) << outcome.out.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(outcome.out.toUtf8(), &error);
        // The output must still parse, and the parsed label and display must match the expected
        // text with replacements.
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        const QJsonObject basket = document.object();
        EXPECT_EQ(basket["properties"].toObject()["label"].toString(), c.printed);
        EXPECT_EQ(basket["display"].toString(), "Corner Shop: " + c.printed);
    }
}

// A failing action's own message goes to standard error with no tool prefix and exit status 1.
TEST_F(HostCommands, AFailingActionPrintsExactlyItsMessageAndExitsWithOne) {
    auto outcome = run({"run", "WexoToy_Fail"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "It went wrong\n");
    // A label of one space passes argument parsing, so the rejection comes from the action at run
    // time with status 1, not as a usage error.
    outcome = run({"run", "WexoToy_FillBasket", "shop=corner", "label= ", "count=1"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "A value for \"Label\" is needed.\n");
}

// Each case must exit with 2, print nothing on standard output, and name the problem after the
// tool prefix; some expected messages omit the leading action name because only containment is
// checked.
TEST_F(HostCommands, UsageErrorsExitWithTwoAndNameTheProblem) {
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"run", "WexoToy_FillBasket", "shop=corner", "count=1"},
         "missing value for \"label\" (Label)"},
        {{"run", "WexoToy_FillBasket", "colour=red"},
         "WexoToy_FillBasket has no parameter \"colour\""},
        {{"run", "WexoToy_FillBasket", "count=three"},
         "WexoToy_FillBasket: parameter \"count\": \"three\" is not an integer"},
        {{"run", "WexoToy_FillBasket", "fruit=Pear"},
         "parameter \"fruit\": \"Pear\" is not one of apple, pear, quince"},
        {{"run", "WexoToy_FillBasket", "isPaid=yes"},
         "parameter \"isPaid\": \"yes\" is not true or false"},
        {{"run", "WexoToy_FillBasket", "shop=nowhere"},
         "parameter \"shop\": no Shop with identifier \"nowhere\""},
        {{"run", "WexoToy_FillBasket", "label=a", "label=b"},
         "parameter \"label\" is given more than once"},
        {{"run", "WexoToy_FillBasket", "label"}, "expected NAME=VALUE, got \"label\""},
        {{"run", "WexoToy_PickBaskets", "baskets=lunch"},
         "parameter \"baskets\": expected the JSON of a Basket (inline or @file)"},
        {{"run", "WexoToy_PickBaskets", "baskets={nope"},
         "WexoToy_PickBaskets: parameter \"baskets\": the value is not valid JSON"},
        {{"run", "WexoToy_PickBaskets", "baskets=@/no/such/file.json"},
         "WexoToy_PickBaskets: parameter \"baskets\": cannot read /no/such/file.json"},
        {{"run", "WexoToy_PickBaskets", "baskets=@" + writeFile("bad.json", "{nope")},
         "WexoToy_PickBaskets: parameter \"baskets\": " + folder_.filePath("bad.json") +
             " is not valid JSON"},
        {{"run", "WexoToy_FillBasket", "label=a", "shop=@" + writeFile("bad.json", "{nope")},
         "WexoToy_FillBasket: parameter \"shop\": " + folder_.filePath("bad.json") +
             " is not valid JSON"},
        {{"run", "WexoToy_PickBaskets", "baskets={\"properties\": {\"count\": \"x\"}}"},
         "parameter \"baskets\": count: expected Integer"},
        {{"run", "No Such Action"}, "unknown action \"No Such Action\""},
        {{"run"}, "wrong number of arguments for \"run\""},
        {{"describe", "WexoToy_Fail", "extra"}, "wrong number of arguments for \"describe\""},
        {{"options", "WexoToy_FillBasket", "label"},
         "parameter \"label\" offers no values to choose from"},
        {{"options", "WexoToy_FillBasket", "colour"},
         "WexoToy_FillBasket has no parameter \"colour\""},
        {{"summary", "WexoToy_FillBasket", "count=x"}, "\"x\" is not an integer"},
        {{"fly"}, "unknown command \"fly\""},
        {{"desktop", "paint"}, "expected \"desktop show\" or \"desktop reset\""},
        {{"--colour", "actions"}, "unknown option \"--colour\""},
        {{"--desktop"}, "option \"--desktop\" needs a FILE"},
        {{"--desktop=", "actions"}, "option \"--desktop\" needs a FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.startsWith("trevalk-shortcuts: ")) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, "");
    }
}

TEST_F(HostCommands, StandardErrorShowsControlCharactersAsEscapes) {
    const QString evil = QStringLiteral("\x1b]0;owned\x07\x1b[31m") + QChar(0) + "x\ny";
    const QString shown = R"(\u001b]0;owned\u0007\u001b[31m\u0000x\ny)";
    // A shortcut file whose single step names the hostile action, so the same escaping is checked
    // on the run-shortcut path, where errors name the file and the step index.
    const QString shortcut = writeFile(
        "evil.shortcut.json",
        QJsonDocument(QJsonObject{{"steps", QJsonArray{QJsonObject{{"action", evil}}}}}).toJson());
    struct Case {
        QStringList arguments;
        int status;
        QString message;
    };
    // The hostile text holds an OSC title sequence, a colour sequence, NUL and a newline; each
    // case expects them all as escapes, including the action's own failure message at status 1.
    const Case cases[] = {
        {{"run", evil}, 2, "trevalk-shortcuts: unknown action \"" + shown + "\"\n"},
        {{"run-shortcut", shortcut},
         2,
         "trevalk-shortcuts: " + shortcut + ": step [0]: unknown action \"" + shown + "\"\n"},
        {{"run", "WexoToy_FillBasket", "count=" + evil},
         2,
         "trevalk-shortcuts: WexoToy_FillBasket: parameter \"count\": \"" + shown +
             "\" is not an integer\n"},
        {{"run", "WexoToy_Fail", "reason=" + evil}, 1, shown + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const auto outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.err.toStdString(), c.message.toStdString());
    }
}

TEST_F(HostCommands, HelpGoesToStandardOutputAndNoCommandIsAUsageError) {
    // --no-desktop is given in both runs; help goes to standard output with status 0, while no
    // command at all prints the usage on standard error with status 2.
    auto outcome = run({"--no-desktop", "--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.out.startsWith(
        "Usage: trevalk-shortcuts [--desktop FILE] [--json] [--yes] COMMAND"));
    outcome = run({"--no-desktop"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.startsWith("Usage: "));
}

// A result printed with --json is fed back as an entity: inline, from a file with @, by repeating
// the parameter to form a list, or as a JSON array.
TEST_F(HostCommands, EntitiesGoBackInAsTheirJsonInlineFromAFileOrRepeated) {
    const auto paid = run({"--json", "run", "WexoToy_FillBasket", "shop=corner", "label=Paid",
                           "count=1", "isPaid=true"});
    const auto unpaid =
        run({"--json", "run", "WexoToy_FillBasket", "shop=corner", "label=Open", "count=1"});
    ASSERT_EQ(paid.status, 0);
    const QString file = writeFile("paid.json", paid.out.toUtf8());

    auto outcome = run({"run", "WexoToy_PickBaskets", "baskets=" + unpaid.out, "baskets=@" + file});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Given an unpaid and a paid basket, the action picks the paid one.
    EXPECT_EQ(outcome.out, "Corner Shop: Paid\n");

    outcome = run({"--json", "run", "WexoToy_PickBaskets", "baskets=[" + paid.out + "]"});
    // The basket returned from the array input has the same id as the original run's, so the id
    // survives the round trip.
    EXPECT_EQ(parsed(outcome.out).toObject()["id"], parsed(paid.out).toObject()["id"]);

    outcome = run({"--json", "run", "WexoToy_PickBaskets", "baskets=" + unpaid.out});
    EXPECT_EQ(outcome.status, 0);
    // With only the unpaid basket there is no result: JSON prints null and plain output prints
    // nothing.
    EXPECT_EQ(outcome.out, "null\n");
    EXPECT_EQ(run({"run", "WexoToy_PickBaskets", "baskets=" + unpaid.out}).out, "");
}

TEST_F(HostCommands, ConfirmationIsAskedOrAnsweredByYes) {
    // A hand-written basket without a shop, so its display has an empty shop part, giving ":
    // Mine".
    const QString basket = R"({"properties": {"label": "Mine", "isPaid": true}})";
    // With askFirst=true and no answer supplied, the request is declined: status 1 with the
    // cancellation message, and the action's title is recorded as asked once.
    auto outcome = run({"run", "WexoToy_PickBaskets", "askFirst=true", "baskets=" + basket});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.askedFor, QStringList{"Pick Basket (β)"});
    EXPECT_EQ(outcome.err, "The action was cancelled because it was not confirmed.\n");

    // With the extra true argument the confirmation passes and the action completes.
    outcome = run({"run", "WexoToy_PickBaskets", "askFirst=true", "baskets=" + basket}, true);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, ": Mine\n");

    // --yes confirms in advance, so no question is asked at all.
    outcome = run({"--yes", "run", "WexoToy_PickBaskets", "askFirst=true", "baskets=" + basket});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.askedFor.isEmpty());
}

TEST(TerminalConfirmation, WithoutATerminalTheRequestIsDeclined) {
    // Standard input is saved and replaced by /dev/null, which is not a terminal, so askOnTerminal
    // must decline without waiting; the saved descriptor is restored before the expectation so
    // later tests get their input back.
    const int savedInput = dup(STDIN_FILENO);
    const int nothing = open("/dev/null", O_RDONLY);
    ASSERT_GE(nothing, 0);
    dup2(nothing, STDIN_FILENO);
    const bool answer = Platform::Shortcuts::askOnTerminal("Simulate Typing (β)", {});
    dup2(savedInput, STDIN_FILENO);
    close(nothing);
    close(savedInput);
    EXPECT_FALSE(answer);
}

// Standard input is a terminal: the question waits for a line, or ends when a stop is requested.
TEST(TerminalConfirmation, OnATerminalTheAnswerCountsAndAStopDeclines) {
    int terminal = -1;
    int input = -1;
    // openpty returns the master side in terminal and the slave side in input; input becomes
    // standard input, so text written to terminal is read as a typed line.
    ASSERT_EQ(openpty(&terminal, &input, nullptr, nullptr, nullptr), 0);
    const int savedInput = dup(STDIN_FILENO);
    dup2(input, STDIN_FILENO);
    // The "y\n" line is queued before the first question, so that call reads it and returns true
    // without blocking.
    ASSERT_EQ(write(terminal, "y\n", 2), 2);
    const bool yes = Platform::Shortcuts::askOnTerminal("Simulate Typing (β)", {});
    std::stop_source stop;
    std::optional<bool> stopped;
    // The second question finds no queued line; request_stop ends its wait. The stop may arrive
    // before the thread starts asking, and either timing must still give false.
    std::jthread asking(
        [&] { stopped = Platform::Shortcuts::askOnTerminal("x", stop.get_token()); });
    stop.request_stop();
    // The thread is joined before standard input is restored, so the question never reads the
    // restored descriptor.
    asking.join();
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    close(input);
    close(terminal);
    EXPECT_TRUE(yes);
    // stopped is optional, so comparing with false also fails if the thread never set a result.
    EXPECT_EQ(stopped, false);
}
