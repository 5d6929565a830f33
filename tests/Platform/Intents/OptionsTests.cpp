/*
 * Checks the picker options a definition offers for each parameter name. A provider-backed entity
 * parameter gives the provider's name, its titled sections and its default result. An enumeration
 * gives one section of its cases in declared order and no provider name. Plain text and unknown
 * names give no options.
 */
#include <gtest/gtest.h>

#include "ToyIntents.h"

using namespace Platform;

TEST(Options, ProviderSectionsAndDefaultResult) {
    auto options = Toy::WexoToy_FillBasket::definition().options("shop");
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->providerName, "ShopsProvider");
    ASSERT_EQ(options->sections.size(), 2u);
    EXPECT_EQ(options->sections[0].title, "Near");
    ASSERT_EQ(options->sections[0].items.size(), 1u);
    EXPECT_EQ(options->sections[0].items[0].title, "Corner Shop");
    // Each item's value holds the entity, whose identifier is Shop::id.
    EXPECT_EQ(options->sections[0].items[0].value.entity()->identifier(), "corner");
    EXPECT_EQ(options->sections[1].title, "Far");
    ASSERT_TRUE(options->defaultResult.has_value());
    EXPECT_EQ(options->defaultResult->entity()->identifier(), "market");
}

TEST(Options, EnumerationOffersItsCasesInOrder) {
    auto options = Toy::WexoToy_FillBasket::definition().options("fruit");
    ASSERT_TRUE(options.has_value());
    ASSERT_EQ(options->sections.size(), 1u);
    QStringList shown;
    for (const auto& item : options->sections[0].items)
        shown << item.value.enumeration()->rawValue + "=" + item.title;
    // Each entry pairs a raw value with a title, as declared in Fruit's enum definition.
    EXPECT_EQ(shown, (QStringList{"apple=an apple", "pear=a pear", "quince=a quince"}));
    EXPECT_TRUE(options->providerName.isEmpty());
}

TEST(Options, PlainParametersAndUnknownNamesHaveNoPicker) {
    EXPECT_FALSE(Toy::WexoToy_FillBasket::definition().options("label").has_value());
    EXPECT_FALSE(Toy::WexoToy_FillBasket::definition().options("colour").has_value());
}
