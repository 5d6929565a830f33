/*
 * Checks that the catalog finds an action by its exact identifier or its exact title and returns
 * null for a prefix of the title or for an identifier in other letter case; all() holds every
 * definition it was built with.
 */
#include <gtest/gtest.h>

#include "Platform/Intents/IntentCatalog.h"
#include "ToyIntents.h"

TEST(IntentCatalog, FindsAnActionByIdentifierOrTitle) {
    const Platform::IntentCatalog catalog{
        {&Toy::WexoToy_FillBasket::definition(), &Toy::WexoToy_PickBaskets::definition()}};
    EXPECT_EQ(catalog.find("WexoToy_PickBaskets"), &Toy::WexoToy_PickBaskets::definition());
    EXPECT_EQ(catalog.find("Fill Basket (β)"), &Toy::WexoToy_FillBasket::definition());
    EXPECT_EQ(catalog.find("Fill Basket"), nullptr);
    EXPECT_EQ(catalog.find("wexotoy_pickbaskets"), nullptr);
    EXPECT_EQ(catalog.all().size(), 2u);
}
