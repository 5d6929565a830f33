/*
 * Tests shortcut files run with "run-shortcut". A shortcut is a JSON object with a "steps" array;
 * each step names an action by identifier or by title, and its parameters may take earlier results
 * as {"result": n} or single items as {"result": n, "item": i}. Each test writes the file into the
 * fixture's folder, runs the host in-process and checks the result. The checks cover the per-step
 * headings and printed results, the one-array JSON output, and the exit statuses: 0 for success, 1
 * for a failing action, 2 for a usage error. They also cover the limits on items in one list and
 * in all the results of a run.
 */
#include <QJsonArray>

#include "HostFixture.h"
#include "Shortcuts/HostCommands.h"

using HostTest::HostFixture;

namespace {

class ShortcutFile : public HostFixture {
protected:
    // Each test starts from a fresh desktop; ASSERT stops the test if the reset fails.
    void SetUp() override { ASSERT_EQ(run({"desktop", "reset"}).status, 0); }

    // Every call overwrites the same file, so each run sees only its own steps; options are placed
    // before "run-shortcut".
    HostTest::Outcome runShortcut(const QByteArray& json, QStringList options = {}) {
        return run(options + QStringList{"run-shortcut", writeFile("test.shortcut.json", json)});
    }
};

// Step 1 names its action by the title "Fill Basket (β)" instead of its identifier; step 2 takes
// the results of steps 0 and 1 as a list.
const QByteArray twoBasketsAndAPick = R"j({"steps": [
    {"action": "WexoToy_FillBasket",
     "parameters": {"shop": "corner", "label": "Open", "count": 1}},
    {"action": "Fill Basket (β)",
     "parameters": {"shop": "market", "label": "Paid", "count": 2, "isPaid": true, "fruit": "quince"}},
    {"action": "WexoToy_PickBaskets", "parameters": {"baskets": [{"result": 0}, {"result": 1}]}}
]})j";

}  // namespace

TEST_F(ShortcutFile, StepsTakeEarlierResultsAndEachResultIsPrintedUnderItsStep) {
    const auto outcome = runShortcut(twoBasketsAndAPick);
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Of the two baskets, the pick gives step 1's paid basket.
    EXPECT_EQ(outcome.out,
              "[0] Fill Basket (β)\nCorner Shop: Open\n"
              "[1] Fill Basket (β)\nMarket Hall: Paid\n"
              "[2] Pick Basket (β)\nMarket Hall: Paid\n");
}

TEST_F(ShortcutFile, JsonOutputIsOneArrayWithOneElementPerStep) {
    const auto outcome = runShortcut(twoBasketsAndAPick, {"--json"});
    ASSERT_EQ(outcome.status, 0);
    const QJsonArray steps = QJsonDocument::fromJson(outcome.out.toUtf8()).array();
    ASSERT_EQ(steps.size(), 3);
    // Equal ids show that step 2's result is the very basket step 1 made.
    EXPECT_EQ(steps[2].toObject()["id"], steps[1].toObject()["id"]);
    // The extra "fruit" parameter ends up in the basket's properties in the JSON output.
    EXPECT_EQ(steps[1].toObject()["properties"].toObject()["fruit"].toString(), "quince");
}

TEST_F(ShortcutFile, AListResultAndOneOfItsItemsCanBePassedOn) {
    // Step 2 passes two results as a list in reverse order; step 3 passes a single earlier result
    // where the parameter takes baskets.
    const auto outcome = runShortcut(R"j({"steps": [
        {"action": "WexoToy_FillBasket", "parameters": {"shop": "corner", "label": "A", "count": 1, "isPaid": true}},
        {"action": "WexoToy_FillBasket", "parameters": {"shop": "corner", "label": "B", "count": 1, "isPaid": true}},
        {"action": "WexoToy_PickBaskets", "parameters": {"baskets": [{"result": 1}, {"result": 0}]}},
        {"action": "WexoToy_PickBaskets", "parameters": {"baskets": {"result": 1}}}
    ]})j");
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.endsWith(
        "[2] Pick Basket (β)\nCorner Shop: B\n[3] Pick Basket (β)\nCorner Shop: B\n"))
        << outcome.out.toStdString();
}

TEST_F(ShortcutFile, AStepThatThrowsStopsTheShortcutWithItsMessage) {
    const auto outcome = runShortcut(R"j({"steps": [
        {"action": "WexoToy_FillBasket", "parameters": {"shop": "corner", "label": "A", "count": 1}},
        {"action": "WexoToy_Fail", "parameters": {"reason": "The shop is closed"}},
        {"action": "WexoToy_FillBasket", "parameters": {"shop": "corner", "label": "B", "count": 1}}
    ]})j");
    // A failing action gives status 1, with its message on standard error and no program prefix.
    // Its heading is printed, and the third step never runs.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "The shop is closed\n");
    EXPECT_EQ(outcome.out, "[0] Fill Basket (β)\nCorner Shop: A\n[1] Fail (β)\n");

    const auto json = runShortcut(R"j({"steps": [
        {"action": "WexoToy_FillBasket", "parameters": {"shop": "corner", "label": "A", "count": 1}},
        {"action": "WexoToy_Fail"}
    ]})j",
                                  {"--json"});
    EXPECT_EQ(json.status, 1);
    // In JSON mode the failing step adds no element, so two steps give an array of one.
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).array().size(), 1);
}

TEST_F(ShortcutFile, MistakesInTheFileAreUsageErrors) {
    struct Case {
        QByteArray json;
        const char* message;
    };
    // One case per kind of mistake; each is matched by substring, so only the distinctive part of
    // the message is given.
    const Case cases[] = {
        {"not json", "is not valid JSON"},
        {R"j({"stops": []})j", "expected an object with a \"steps\" array"},
        {R"j({"steps": [{"parameters": {}}]})j", "step [0]: expected an object with an \"action\""},
        {R"j({"steps": [], "step": []})j", "unknown key \"step\""},
        {R"j({"steps": [{"action": "WexoToy_Fail", "paramters": {"why": "x"}}]})j",
         "step [0]: unknown key \"paramters\""},
        {R"j({"steps": [{"action": "WexoToy_Fail"}, {"action": "Fly"}]})j",
         "step [1]: unknown action \"Fly\""},
        {R"j({"steps": [{"action": "WexoToy_Fail", "parameters": {"why": "x"}}]})j",
         "step [0]: WexoToy_Fail has no parameter \"why\""},
        {R"j({"steps": [{"action": "WexoToy_PickBaskets", "parameters": {"baskets": {"result": 0}}}]})j",
         "step [0] WexoToy_PickBaskets: parameter \"baskets\": {\"result\": 0} does not name an "
         "earlier step"},
        {R"j({"steps": [{"action": "WexoToy_FillBasket", "parameters": {"label": "A", "count": 1}},
                      {"action": "WexoToy_PickBaskets", "parameters": {"baskets": {"result": 0, "item": 0}}}]})j",
         "step [1] WexoToy_PickBaskets: parameter \"baskets\": the result of step 0 is not a "
         "list"},
        {R"j({"steps": [{"action": "WexoToy_FillBasket", "parameters": {"label": "A", "count": "x"}}]})j",
         "step [0] WexoToy_FillBasket: parameter \"count\": \"x\" is not an integer"},
        {R"j({"steps": [{"action": "WexoToy_FillBasket", "parameters": {"label": "A"}}]})j",
         "step [0] WexoToy_FillBasket: missing value for \"count\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const auto outcome = runShortcut(c.json);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
    }
    // Nothing runs when the file names an unknown action in a later step.
    const auto outcome =
        runShortcut(R"j({"steps": [{"action": "WexoToy_Fail"}, {"action": "Fly"}]})j");
    // The unknown action in step 1 is caught before step 0 runs, so step 0's failure is never
    // printed.
    EXPECT_FALSE(outcome.err.contains("It went wrong"));
    // A shortcut file that does not exist is a usage error as well.
    EXPECT_EQ(run({"run-shortcut", folder_.filePath("missing.json")}).status, 2);
}

TEST_F(ShortcutFile, ItemReferencesCountFromZeroAndMustExist) {
    // Items count from zero: count 3 gives items 0 to 2, so item 2 is the last. The list form
    // mixes a single item with a whole result.
    auto outcome = runShortcut(R"j({"steps": [
        {"action": "WexoToy_MakeBaskets", "parameters": {"count": 3}},
        {"action": "WexoToy_PickBaskets", "parameters": {"baskets": {"result": 0, "item": 2}}},
        {"action": "WexoToy_PickBaskets", "parameters": {"baskets": [{"result": 0, "item": 1}, {"result": 0}]}}
    ]})j");
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // MakeBaskets sets only a label, so each basket prints as ": Basket n".
    EXPECT_EQ(outcome.out,
              "[0] Make Baskets (β)\n: Basket 0\n: Basket 1\n: Basket 2\n"
              "[1] Pick Basket (β)\n: Basket 2\n[2] Pick Basket (β)\n: Basket 1\n");

    // Item 3 is one past the end of a three-item result and is a usage error.
    outcome = runShortcut(R"j({"steps": [
        {"action": "WexoToy_MakeBaskets", "parameters": {"count": 3}},
        {"action": "WexoToy_PickBaskets", "parameters": {"baskets": {"result": 0, "item": 3}}}
    ]})j");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.contains(
        "step [1] WexoToy_PickBaskets: parameter \"baskets\": the result of step 0 has no item 3"))
        << outcome.err.toStdString();
}

TEST_F(ShortcutFile, AStepWhoseValuesCannotBeUsedStopsBeforeItsHeading) {
    // The missing count is found before step 1's heading is printed, so output ends after step 0.
    const auto outcome = runShortcut(R"j({"steps": [
        {"action": "WexoToy_FillBasket", "parameters": {"shop": "corner", "label": "A", "count": 1}},
        {"action": "WexoToy_FillBasket", "parameters": {"shop": "corner", "label": "B"}}
    ]})j");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.contains("step [1] WexoToy_FillBasket: missing value for \"count\""))
        << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, "[0] Fill Basket (β)\nCorner Shop: A\n");
}

// Each step could take all earlier results and double its list; a value holds a bounded number
// of items, and past it the run ends with a usage error naming the step.
TEST_F(ShortcutFile, AListValueHoldsAtMostItsLimitOfItems) {
    const qint64 limit = Platform::Shortcuts::maxListItems;
    EXPECT_EQ(limit, 10000);
    // Step 0 makes a list at the limit and step 1 makes one basket. Step 2 passes the 10000-item
    // list on. Step 3 combines 10000 + 1 = 10001 items, past the limit, so it fails and step 4
    // never runs.
    const QByteArray steps = QStringLiteral(R"j({"steps": [
        {"action": "WexoToy_MakeBaskets", "parameters": {"count": %1}},
        {"action": "WexoToy_MakeBaskets", "parameters": {"count": 1}},
        {"action": "WexoToy_PickBaskets", "parameters": {"baskets": [{"result": 0}]}},
        {"action": "WexoToy_PickBaskets", "parameters": {"baskets": [{"result": 0}, {"result": 1}]}},
        {"action": "WexoToy_MakeBaskets", "parameters": {"count": 1}}
    ]})j")
                                 .arg(limit)
                                 .toUtf8();
    const auto outcome = runShortcut(steps, {"--json"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.toStdString(),
              "trevalk-shortcuts: step [3] WexoToy_PickBaskets: parameter \"baskets\": more than "
              "10000 items in one list\n");
    // The steps before it ran and are printed.
    EXPECT_EQ(QJsonDocument::fromJson(outcome.out.toUtf8()).array().size(), 3);
}

TEST_F(ShortcutFile, AValueOnTheCommandLineHoldsAtMostTheLimitOfItems) {
    const qint64 limit = Platform::Shortcuts::maxListItems;
    const auto made =
        run({"--json", "run", "WexoToy_MakeBaskets", "count=" + QString::number(limit)});
    ASSERT_EQ(made.status, 0);
    const QString atLimit = writeFile("at.json", made.out.toUtf8());
    const auto one = run({"--json", "run", "WexoToy_MakeBaskets", "count=1"});
    ASSERT_EQ(one.status, 0);

    // A file holding exactly the limit is accepted.
    auto outcome = run({"run", "WexoToy_PickBaskets", "baskets=@" + atLimit});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Two values for the same parameter add up: 10000 from the file plus 1 inline gives 10001.
    outcome = run({"run", "WexoToy_PickBaskets", "baskets=@" + atLimit, "baskets=" + one.out});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.toStdString(),
              "trevalk-shortcuts: WexoToy_PickBaskets: parameter \"baskets\": more than 10000 "
              "items in one list\n");
    // A single file of 10001 items, made by repeating the first, is refused as well.
    QJsonArray past = QJsonDocument::fromJson(made.out.toUtf8()).array();
    past.append(past.first());
    outcome = run({"run", "WexoToy_PickBaskets",
                   "baskets=@" + writeFile("past.json", QJsonDocument(past).toJson())});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.contains("more than 10000 items in one list"))
        << outcome.err.toStdString();
}

// Lists within their limit can still add up from step to step; the results a run keeps and
// prints hold a bounded number of items in all, and past it the run ends naming the step.
TEST_F(ShortcutFile, TheResultsOfARunHoldAtMostTheirLimitOfItemsInAll) {
    const qint64 limit = Platform::Shortcuts::maxShortcutItems;
    EXPECT_EQ(limit, 100000);
    // Nine full lists, then one more result of the given size.
    const auto nineListsAnd = [&](qint64 last) {
        QJsonArray steps;
        for (int i = 0; i <= 9; ++i)
            steps.append(QJsonObject{
                {"action", "WexoToy_MakeLabels"},
                {"parameters",
                 QJsonObject{{"count", i < 9 ? Platform::Shortcuts::maxListItems : last}}}});
        return QJsonDocument(QJsonObject{{"steps", steps}}).toJson();
    };
    // 9 × 10000 + 10000 = 100000, exactly the run's limit.
    auto outcome = runShortcut(nineListsAnd(limit - 9 * Platform::Shortcuts::maxListItems));
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    // Ten headings plus one line per label give 10 + 100000 lines.
    EXPECT_EQ(outcome.out.count('\n'), 10 + limit);

    outcome =
        runShortcut(nineListsAnd(limit - 9 * Platform::Shortcuts::maxListItems + 1), {"--json"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err.toStdString(),
              "trevalk-shortcuts: step [9] WexoToy_MakeLabels: more than 100000 items in the "
              "results of one run\n");
    // The steps before it ran and are printed; the step that passed the limit is not.
    EXPECT_EQ(QJsonDocument::fromJson(outcome.out.toUtf8()).array().size(), 9);
}
