/*
 * Tests parameter summaries. summary(values) fills the action from the values and the defaults,
 * and the definition's summary lambda chooses a sentence of text and parameter slots plus a list
 * of further parameters. sentenceText and slotText show a slot's value, or the parameter's title
 * when a required value is missing or a text is empty.
 */
#include <gtest/gtest.h>

#include "ToyIntents.h"

using namespace Platform;
using Toy::Fruit;
using Toy::Shop;
using Toy::WexoToy_FillBasket;

namespace {

const IntentDefinition& fill() {
    return WexoToy_FillBasket::definition();
}

// Folds success and failure into one string, so that error cases compare like sentences.
QString sentence(const ParameterValues& values) {
    auto summary = fill().summary(values);
    return summary ? summary->sentenceText(fill()) : "error: " + summary.error().message;
}

}  // namespace

TEST(ParameterSummary, SlotsShowValuesOrTitlesAndTheSummarySwitches) {
    const IntentValue corner = IntentValueTraits<Shop>::toValue({"corner", "Corner Shop"});
    const IntentValue quince = IntentValueTraits<Fruit>::toValue(Fruit::quince);
    struct Case {
        const char* what;
        ParameterValues values;
        const char* sentence;
        std::vector<QString> further;
    };
    // count was not given in the first case, so its slot shows the title "Count". shop and fruit
    // show their defaults, Market Hall and a pear. The quince case takes the short sentence and
    // lists nothing further.
    const Case cases[] = {
        {"defaults only: required slots show their titles, defaults their values",
         {},
         "Buy Count of a pear at Market Hall",
         {"label", "isPaid"}},
        {"given values",
         {{"count", 4}, {"shop", corner}, {"label", "Lunch"}},
         "Buy 4 of a pear at Corner Shop",
         {"label", "isPaid"}},
        {"switched on the fruit: another sentence, nothing listed under it",
         {{"fruit", quince}},
         "Buy a quince at Market Hall",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto summary = fill().summary(c.values);
        ASSERT_TRUE(summary.has_value());
        EXPECT_EQ(summary->sentenceText(fill()), c.sentence);
        EXPECT_EQ(summary->furtherParameters, c.further);
    }
}

TEST(ParameterSummary, EmptyTextShowsTheTitleAndBooleansShowTrueOrFalse) {
    auto summary = fill().summary({{"label", ""}, {"isPaid", true}});
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->slotText(fill(), "label"), "Label");
    // Booleans show as "true" or "false". An unset isPaid shows its default, false.
    EXPECT_EQ(summary->slotText(fill(), "isPaid"), "true");
    summary = fill().summary({{"label", "Tea"}});
    EXPECT_EQ(summary->slotText(fill(), "label"), "Tea");
    EXPECT_EQ(summary->slotText(fill(), "isPaid"), "false");
}

TEST(ParameterSummary, PiecesNameTheirParameters) {
    auto summary = fill().summary({});
    ASSERT_TRUE(summary.has_value());
    // There are six pieces: "Buy ", count, " of ", fruit, " at ", shop. The parameter slots sit at
    // the odd indexes 1, 3 and 5.
    ASSERT_EQ(summary->sentence.size(), 6u);
    EXPECT_EQ(summary->sentence[0].text, "Buy ");
    EXPECT_EQ(summary->sentence[1].parameterName, "count");
    EXPECT_EQ(summary->sentence[3].parameterName, "fruit");
    EXPECT_EQ(summary->sentence[5].parameterName, "shop");
}

TEST(ParameterSummary, RefusesUnknownNamesAndWrongForms) {
    EXPECT_EQ(sentence({{"colour", "red"}}),
              "error: WexoToy_FillBasket has no parameter \"colour\"");
    // A wrong form is reported with the quoted parameter name first.
    EXPECT_TRUE(sentence({{"count", "many"}}).startsWith("error: \"count\""));
}
