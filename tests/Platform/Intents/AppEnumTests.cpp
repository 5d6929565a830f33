/*
 * Checks what the intent layer derives for the toy Fruit enumeration: its type and case display
 * texts, raw values and case order, the exact-match parse from a raw value, and the round trip
 * through IntentValue.
 */
#include <gtest/gtest.h>

#include "Platform/Intents/IntentValueTraits.h"
#include "ToyIntents.h"

using Toy::Fruit;

TEST(AppEnum, DefinitionGivesRawValuesDisplaysAndOrder) {
    EXPECT_EQ(Platform::typeDisplay<Fruit>(), "Fruit kind");
    EXPECT_EQ(Platform::enumDefinition<Fruit>().name(), "Fruit");
    EXPECT_EQ(Platform::allCases<Fruit>(), (std::vector{Fruit::apple, Fruit::pear, Fruit::quince}));
    EXPECT_EQ(Platform::rawValue(Fruit::pear), "pear");
    EXPECT_EQ(Platform::caseDisplay(Fruit::quince), "a quince");
}

TEST(AppEnum, MakingACaseFromItsRawValueIsExact) {
    EXPECT_EQ(Platform::enumFromRawValue<Fruit>("pear"), Fruit::pear);
    // Parsing matches neither case-insensitively nor after trimming, and the display text is not
    // accepted either.
    for (const char* text : {"Pear", " pear", "pear ", "", "an apple"})
        EXPECT_EQ(Platform::enumFromRawValue<Fruit>(text), std::nullopt) << text;
}

TEST(AppEnum, ConvertsToAndFromIntentValues) {
    using Traits = Platform::IntentValueTraits<Fruit>;
    const Platform::IntentValue value = Traits::toValue(Fruit::quince);
    ASSERT_NE(value.enumeration(), nullptr);
    EXPECT_EQ(value.enumeration()->rawValue, "quince");
    EXPECT_EQ(Platform::displayText(value), "a quince");
    EXPECT_EQ(Traits::fromValue(value), Fruit::quince);
    // fromValue accepts only an enumeration value, so plain text (even the raw value in other
    // case) and a bool are refused.
    EXPECT_FALSE(Traits::fromValue(Platform::IntentValue("Quince")).has_value());
    EXPECT_FALSE(Traits::fromValue(Platform::IntentValue(true)).has_value());
}
