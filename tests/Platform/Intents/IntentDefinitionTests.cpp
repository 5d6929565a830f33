/*
 * Exercises a definition's parameter table and then the path from raw parameter values through
 * prepare or instantiate to runIntent. prepare checks each name and the form of each value, and
 * returns either a prepared intent or a ParameterError that names the parameter. runIntent calls
 * the prepared intent's perform on another thread with a stop token and a confirmation handler. It
 * hands back the result as an IntentValue and lets user-facing errors reach the caller. Most cases
 * start from fillValues and change or drop one entry.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Platform/Intents/IntentRunner.h"
#include "ToyIntents.h"

using namespace Platform;
using Toy::Basket;
using Toy::Fruit;
using Toy::Shop;
using Toy::WexoToy_FillBasket;
using Toy::WexoToy_PickBaskets;

namespace {

const IntentDefinition& fill() {
    return WexoToy_FillBasket::definition();
}

// Wraps a Shop as an entity value so that tests can pass it in, or compare it with defaults and
// results.
IntentValue shopValue(const QString& id, const QString& name) {
    return IntentValueTraits<Shop>::toValue(Shop{id, name});
}

// Gives the two parameters that are neither optional nor defaulted (label, count) plus a shop.
// fruit, note and isPaid are left out so that their defaults show.
ParameterValues fillValues() {
    return {{"shop", shopValue("corner", "Corner Shop")}, {"label", "Lunch"}, {"count", 3}};
}

}  // namespace

TEST(IntentDefinition, TableDescribesEveryParameterInOrder) {
    EXPECT_EQ(fill().identifier(), "WexoToy_FillBasket");
    EXPECT_EQ(fill().title(), "Fill Basket (β)");
    const auto& parameters = fill().parameters();
    // Parameters are listed in declaration order, so the rows below line up with them by index.
    ASSERT_EQ(parameters.size(), 6u);

    // The rows expect isRequired() only for label and count. shop has a provider default, fruit
    // and isPaid have explicit defaults, and note is optional.
    struct Row {
        const char* name;
        const char* title;
        const char* description;
        const char* type;
        bool optional;
        bool required;
    };
    const Row rows[] = {
        {"shop", "Shop", "Where to buy.", "Shop", false, false},
        {"fruit", "Fruit", "What to buy.", "Fruit", false, false},
        {"label", "Label", "", "Text", false, true},
        {"note", "Note", "Optional.", "Text", true, false},
        {"count", "Count", "How many.", "Integer", false, true},
        {"isPaid", "Paid", "", "Boolean", false, false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(parameters[i].name, rows[i].name);
        EXPECT_EQ(parameters[i].title, rows[i].title);
        EXPECT_EQ(parameters[i].description, rows[i].description);
        EXPECT_EQ(parameters[i].type->name(), rows[i].type);
        EXPECT_EQ(parameters[i].isOptional, rows[i].optional);
        EXPECT_EQ(parameters[i].isRequired(), rows[i].required);
    }
    // The provider's default result is the parameter's default.
    EXPECT_EQ(parameters[0].defaultValue, shopValue("market", "Market Hall"));
    // The fruit default is pear, shown through the title that Fruit's enum definition gives it.
    EXPECT_EQ(displayText(*parameters[1].defaultValue), "a pear");
    EXPECT_EQ(parameters[2].inputOptions, TextInputOptions::plainASCII());
    EXPECT_EQ(parameters[3].inputOptions, std::nullopt);
    EXPECT_EQ(fill().resultType()->name(), "Basket");
    // FillBasket's perform returns a plain Basket, PickBaskets returns std::optional<Basket>, and
    // Fail returns void, which gives no result type at all.
    EXPECT_FALSE(fill().resultIsOptional());
    EXPECT_TRUE(WexoToy_PickBaskets::definition().resultIsOptional());
    EXPECT_EQ(Toy::WexoToy_Fail::definition().resultType(), nullptr);
}

TEST(IntentDefinition, InstantiateFillsDefaultsAndConvertsValues) {
    // instantiate yields the typed action struct itself, or an error that carries a message.
    auto action = WexoToy_FillBasket::definition().instantiate(fillValues());
    ASSERT_TRUE(action.has_value()) << action.error().message.toStdString();
    EXPECT_EQ(action->shop, (Shop{"corner", "Corner Shop"}));
    // fruit, note and isPaid were not given, so they take pear, nullopt and false.
    EXPECT_EQ(action->fruit, Fruit::pear);
    EXPECT_EQ(action->label, "Lunch");
    EXPECT_EQ(action->note, std::nullopt);
    EXPECT_EQ(action->count, 3);
    EXPECT_FALSE(action->isPaid);

    // With shop dropped, instantiate falls back to ShopsProvider's default result, Market Hall.
    // The added note shows that an optional text parameter is filled when given.
    auto withoutShop = fillValues();
    withoutShop.erase("shop");
    withoutShop["note"] = "ripe";
    action = WexoToy_FillBasket::definition().instantiate(withoutShop);
    ASSERT_TRUE(action.has_value());
    EXPECT_EQ(action->shop, (Shop{"market", "Market Hall"}));
    EXPECT_EQ(action->note, "ripe");
}

TEST(IntentDefinition, PrepareRefusesBadValuesNamingTheParameter) {
    struct Case {
        const char* what;
        ParameterValues values;
        ParameterError::Kind kind;
        const char* parameter;
    };
    auto without = [](const char* name) {
        auto values = fillValues();
        values.erase(name);
        return values;
    };
    auto with = [](const char* name, IntentValue value) {
        auto values = fillValues();
        values[name] = std::move(value);
        return values;
    };
    // "Pear" is refused because the raw values in Fruit's definition are lower case. A Basket
    // entity offered for the Shop parameter is wrongForm rather than unknown.
    const Case cases[] = {
        {"unknown name", with("colour", "red"), ParameterError::Kind::unknown, "colour"},
        {"missing text", without("label"), ParameterError::Kind::missing, "label"},
        {"missing integer", without("count"), ParameterError::Kind::missing, "count"},
        {"text for integer", with("count", "three"), ParameterError::Kind::wrongForm, "count"},
        {"bad raw value", with("fruit", "Pear"), ParameterError::Kind::wrongForm, "fruit"},
        {"entity of another type", with("shop", IntentValueTraits<Basket>::toValue(Basket{})),
         ParameterError::Kind::wrongForm, "shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto prepared = fill().prepare(c.values);
        ASSERT_FALSE(prepared.has_value());
        EXPECT_EQ(prepared.error().kind, c.kind);
        EXPECT_EQ(prepared.error().parameter, c.parameter);
        // The message must mention the parameter name, so that a user can tell which value was
        // refused.
        EXPECT_TRUE(prepared.error().message.contains(c.parameter));
    }
}

TEST(IntentDefinition, PerformReturnsTheTypedResultAsAValue) {
    auto prepared = fill().prepare(fillValues());
    ASSERT_TRUE(prepared.has_value());
    // prepared holds a pointer to the prepared intent, hence the double dereference. The empty
    // handler means no confirmation can be given.
    const IntentValue result = runIntent(**prepared, fill().title(), {});
    const auto basket = IntentValueTraits<Basket>::fromValue(result);
    ASSERT_TRUE(basket.has_value());
    EXPECT_EQ(basket->label, "Lunch");
    EXPECT_EQ(basket->count, 3);
    EXPECT_EQ(basket->fruit, Fruit::pear);
    // The display text comes from Basket's display lambda, shop name then label: "Corner Shop" +
    // ": " + "Lunch".
    EXPECT_EQ(displayText(result), "Corner Shop: Lunch");
}

TEST(IntentDefinition, NeedsValueErrorNamesTheParameter) {
    // A label of only whitespace is still text, so prepare accepts it. perform trims it, finds it
    // empty and throws needsValueError.
    auto prepared = fill().prepare(
        {{"shop", shopValue("corner", "Corner Shop")}, {"label", "  \n"}, {"count", 1}});
    ASSERT_TRUE(prepared.has_value());
    try {
        runIntent(**prepared, fill().title(), {});
        FAIL() << "expected a missing-value error";
    } catch (const NeedsValueError& error) {
        EXPECT_EQ(error.parameterName(), "label");
        // parameterName gives the name "label", while the description quotes the title "Label".
        EXPECT_EQ(error.localizedDescription(), "A value for \"Label\" is needed.");
        EXPECT_STREQ(error.what(), "A value for \"Label\" is needed.");
    }
}

TEST(IntentDefinition, UserFacingErrorsReachTheCaller) {
    // WexoToy_Fail's perform throws ToyError, a UserFacingError. runIntent must pass it on with
    // its message unchanged.
    auto prepared = Toy::WexoToy_Fail::definition().prepare({{"reason", "No fruit today"}});
    ASSERT_TRUE(prepared.has_value());
    try {
        runIntent(**prepared, "Fail (β)", {});
        FAIL() << "expected an error";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.localizedDescription(), "No fruit today");
    }
}

// askFirst makes perform ask for confirmation before it scans. The handler receives the title
// passed to runIntent and returns whether to go on.
TEST(IntentDefinition, ConfirmationIsAnsweredByTheHandlerOrDeclined) {
    Basket paid;
    paid.isPaid = true;
    paid.label = "Paid";
    const IntentValue baskets = IntentValueTraits<std::vector<Basket>>::toValue({Basket{}, paid});
    auto prepared =
        WexoToy_PickBaskets::definition().prepare({{"baskets", baskets}, {"askFirst", true}});
    ASSERT_TRUE(prepared.has_value());

    QString askedFor;
    const IntentValue result = runIntent(**prepared, "Pick Basket (β)", [&](const QString& title) {
        askedFor = title;
        return true;
    });
    EXPECT_EQ(askedFor, "Pick Basket (β)");
    // The first paid basket in the list is the second one, labelled "Paid".
    EXPECT_EQ(IntentValueTraits<std::optional<Basket>>::fromValue(result)->value().label, "Paid");

    // Both a handler that answers false and no handler at all end the run with
    // ConfirmationDeclinedError.
    EXPECT_THROW(runIntent(**prepared, "Pick Basket (β)", [](const QString&) { return false; }),
                 ConfirmationDeclinedError);
    EXPECT_THROW(runIntent(**prepared, "Pick Basket (β)", {}), ConfirmationDeclinedError);
}

// With askFirst left at its default and the only basket unpaid, perform returns nullopt, which the
// run reports as a none value.
TEST(IntentDefinition, OptionalResultWithoutValueIsNone) {
    auto prepared = WexoToy_PickBaskets::definition().prepare(
        {{"baskets", IntentValueTraits<std::vector<Basket>>::toValue({Basket{}})}});
    ASSERT_TRUE(prepared.has_value());
    EXPECT_TRUE(runIntent(**prepared, "Pick", {}).isNone());
}

// A single Basket value is accepted for the vector<Basket> parameter as a list of one. It is paid,
// so the result is not none.
TEST(IntentDefinition, ASingleEntityPassesForAListOfOne) {
    Basket paid;
    paid.isPaid = true;
    auto prepared = WexoToy_PickBaskets::definition().prepare(
        {{"baskets", IntentValueTraits<Basket>::toValue(paid)}});
    ASSERT_TRUE(prepared.has_value());
    EXPECT_FALSE(runIntent(**prepared, "Pick", {}).isNone());
}

TEST(IntentDefinition, PerformRunsOnAWorkerThreadWithAStopToken) {
    // Probe implements PreparedIntent directly, bypassing any definition, to observe which thread
    // perform runs on and what token it gets.
    struct Probe : PreparedIntent {
        std::thread::id thread;
        bool stopPossible = false;
        IntentValue perform(std::stop_token stop) override {
            thread = std::this_thread::get_id();
            stopPossible = stop.stop_possible();
            return {};
        }
    } probe;
    runIntent(probe, "Probe", {});
    EXPECT_TRUE(probe.thread != std::this_thread::get_id());
    // No token was passed to runIntent, yet the token is stoppable, so runIntent supplies its own
    // stop source.
    EXPECT_TRUE(probe.stopPossible);
}

TEST(IntentDefinition, AStopRequestReachesThePerform) {
    std::stop_source source;
    struct Waiter : PreparedIntent {
        std::stop_source* source = nullptr;
        bool sawStop = false;
        IntentValue perform(std::stop_token stop) override {
            // perform requests the stop on the caller's source from inside itself. The worker's
            // token must report it as soon as request_stop returns.
            source->request_stop();
            sawStop = stop.stop_requested();
            return {};
        }
    } waiter;
    waiter.source = &source;
    runIntent(waiter, "Waiter", {}, source.get_token());
    EXPECT_TRUE(waiter.sawStop);
}

// However early the stop comes (before the run, or while the worker starts), the perform sees
// it the moment it begins. Repeated, since a late forward shows only in some runs.
TEST(IntentDefinition, AnEarlyStopReachesThePerformAtItsStart) {
    struct Starter : PreparedIntent {
        std::stop_source* source = nullptr;
        bool stopAtStart = false;
        IntentValue perform(std::stop_token stop) override {
            // A null source means the stop was already requested before runIntent was called.
            if (source) source->request_stop();
            stopAtStart = stop.stop_requested();
            return {};
        }
    };
    for (const bool beforeTheRun : {true, false}) {
        SCOPED_TRACE(beforeTheRun ? "stopped before the run" : "stopped as the perform starts");
        // This counts the runs in which perform did not see the stop. Any miss over 100 runs fails
        // the case.
        int missed = 0;
        for (int run = 0; run < 100; ++run) {
            std::stop_source source;
            Starter starter;
            if (beforeTheRun)
                source.request_stop();
            else
                starter.source = &source;
            runIntent(starter, "Starter", {}, source.get_token());
            if (!starter.stopAtStart) ++missed;
        }
        EXPECT_EQ(missed, 0);
    }
}

// A perform that fails once its run was stopped failed because of the stop (a look-up cut
// short, a question declined): the run reports the stop. A failure before any stop, and a
// result returned despite one, stay what they are.
TEST(IntentDefinition, AFailureAfterAStopReportsTheStop) {
    // perform can request the stop, then fail through WexoToy_Fail, or else return "done".
    struct Ending : PreparedIntent {
        bool stopFirst = false;
        bool fail = false;
        std::stop_source* source = nullptr;
        IntentValue perform(std::stop_token) override {
            if (stopFirst) source->request_stop();
            if (fail) Toy::WexoToy_Fail{"Nothing matched"}.perform({});
            return IntentValue(QStringLiteral("done"));
        }
    };
    // outcome is compared with the result's display text or with the error's description,
    // whichever path the run takes.
    const struct {
        const char* name;
        bool stopFirst;
        bool fail;
        QString outcome;
    } cases[] = {
        {"fails after the stop", true, true, "The run was stopped before the action finished."},
        {"fails without a stop", false, true, "Nothing matched"},
        {"returns after the stop", true, false, "done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::stop_source source;
        Ending ending;
        ending.stopFirst = c.stopFirst;
        ending.fail = c.fail;
        ending.source = &source;
        // The try/catch lets every case check its outcome whether runIntent returns or throws a
        // UserFacingError.
        try {
            EXPECT_EQ(displayText(runIntent(ending, "Ending", {}, source.get_token())), c.outcome);
        } catch (const UserFacingError& error) {
            EXPECT_EQ(error.localizedDescription(), c.outcome);
        }
    }
}
