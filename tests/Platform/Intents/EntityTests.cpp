/*
 * Checks how the toy entities Basket, Shop and Key behave in the intent layer: their identifiers,
 * property titles and display text, their JSON form and its parse errors, and defaults for
 * properties left out. It also covers queries that turn identifiers back into entities, and how
 * values compare. sampleBasket fills every Basket property, including the optional returnedTo, so
 * that each one appears in the JSON checks.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ToyIntents.h"

using namespace Platform;
using Toy::Basket;
using Toy::Fruit;
using Toy::Shop;

namespace {

Basket sampleBasket() {
    Basket basket;
    basket.label = "Lunch";
    basket.shop = {"corner", "Corner Shop"};
    basket.fruit = Fruit::quince;
    basket.count = 7;
    basket.isPaid = true;
    basket.returnedTo = Shop{"market", "Market Hall"};
    basket.notes = {"ripe", "soft"};
    return basket;
}

}  // namespace

// Basket is transient: each constructed instance gets a new id, while a copy keeps the id of what
// it copies. The id text is 36 characters long.
TEST(Entity, TransientEntitiesGetAFreshIdentifierPerInstance) {
    const Basket first;
    const Basket second;
    EXPECT_NE(first.id, second.id);
    const Basket copy = first;
    EXPECT_EQ(copy.id, first.id);
    EXPECT_TRUE(entityDefinition<Basket>().isTransient());
    EXPECT_FALSE(entityDefinition<Shop>().isTransient());
    EXPECT_EQ(first.id.toString().size(), 36);
}

TEST(Entity, TypeDisplayPropertiesAndDisplayRepresentation) {
    const auto& type = entityDefinition<Basket>();
    EXPECT_EQ(type.name(), "Basket");
    EXPECT_EQ(type.typeDisplay(), "Basket (toy, static snapshot)");
    QStringList titles;
    for (const PropertyInfo& property : type.properties()) titles << property.title;
    EXPECT_EQ(titles,
              (QStringList{"Label", "Shop", "Fruit", "Count", "Is Paid?", "Returned To", "Notes"}));
    // The title joins the shop's display name and the basket's label with a colon.
    EXPECT_EQ(type.displayRepresentation(sampleBasket()).title, "Corner Shop: Lunch");
}

TEST(Entity, JsonFormCarriesTypeIdDisplayAndEveryProperty) {
    const Basket basket = sampleBasket();
    // An entity is written as an object with type, id, display and properties. An enumeration
    // property is written as its raw value, and a nested entity as an object of its own.
    const QJsonObject json = valueToJson(IntentValueTraits<Basket>::toValue(basket)).toObject();
    EXPECT_EQ(json["type"].toString(), "Basket");
    EXPECT_EQ(json["id"].toString(), basket.id.toString());
    EXPECT_EQ(json["display"].toString(), "Corner Shop: Lunch");
    const QJsonObject properties = json["properties"].toObject();
    EXPECT_EQ(properties["label"].toString(), "Lunch");
    EXPECT_EQ(properties["fruit"].toString(), "quince");
    EXPECT_EQ(properties["count"].toInteger(), 7);
    EXPECT_EQ(properties["isPaid"].toBool(), true);
    EXPECT_EQ(properties["shop"].toObject()["id"].toString(), "corner");
    EXPECT_EQ(properties["shop"].toObject()["properties"].toObject()["name"].toString(),
              "Corner Shop");
    EXPECT_EQ(properties["notes"].toArray(), (QJsonArray{"ripe", "soft"}));

    // A default-made Basket has no returnedTo, and it is written as JSON null rather than being
    // left out.
    Basket bare;
    const QJsonObject bareProperties =
        valueToJson(IntentValueTraits<Basket>::toValue(bare)).toObject()["properties"].toObject();
    EXPECT_TRUE(bareProperties["returnedTo"].isNull());
}

TEST(Entity, JsonRoundTripGivesTheSameEntity) {
    const Basket basket = sampleBasket();
    const QJsonValue json = valueToJson(IntentValueTraits<Basket>::toValue(basket));
    // Going through text and parsing again makes the round trip cover the JSON text form, not just
    // the QJsonValue tree.
    const QByteArray text = QJsonDocument(json.toObject()).toJson();
    auto back = valueFromJson(QJsonDocument::fromJson(text).object(),
                              IntentValueTraits<Basket>::valueType());
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    EXPECT_EQ(IntentValueTraits<Basket>::fromValue(*back), basket);
}

TEST(Entity, JsonOfTheWrongFormIsRefusedWithAReason) {
    const ValueType& type = IntentValueTraits<Basket>::valueType();
    struct Case {
        const char* json;
        const char* error;
    };
    // Each error names the property or key at fault. A fractional count is refused as not an
    // Integer, just as text is.
    const Case cases[] = {
        {R"({"type": "Shop", "id": "corner"})", "a Shop where Basket was expected"},
        {R"({"id": "not a uuid"})", "\"id\" is not an identifier of Basket"},
        {R"({"properties": {"count": "seven"}})", "count: expected Integer"},
        {R"({"properties": {"fruit": "plum"}})", "fruit: expected a case of Fruit"},
        {R"({"properties": {"count": 1.5}})", "count: expected Integer"},
        {R"({"properties": []})", "\"properties\" must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto value = valueFromJson(QJsonDocument::fromJson(c.json).object(), type);
        ASSERT_FALSE(value.has_value());
        EXPECT_EQ(value.error(), c.error);
    }
    // A value that is not an object at all is refused with just the name of the expected type.
    EXPECT_EQ(valueFromJson(QJsonValue(3), type).error(), "expected Basket");
}

TEST(Entity, PropertiesLeftOutKeepTheirDefaults) {
    auto value =
        valueFromJson(QJsonDocument::fromJson(R"({"properties": {"label": "Tea"}})").object(),
                      IntentValueTraits<Basket>::valueType());
    ASSERT_TRUE(value.has_value());
    const Basket basket = *IntentValueTraits<Basket>::fromValue(*value);
    EXPECT_EQ(basket.label, "Tea");
    // The left-out count and fruit take a default Basket's values: zero, and apple, the first
    // case.
    EXPECT_EQ(basket.count, 0);
    EXPECT_EQ(basket.fruit, Fruit::apple);
}

TEST(Entity, QueryTurnsIdentifiersBackIntoEntitiesInItsOwnOrder) {
    const EntityType& type = entityDefinition<Shop>();
    ASSERT_TRUE(type.hasQuery());
    // Asking for two identifiers gives three entities, in the query's own order rather than the
    // order asked, so the result is not one entity per identifier.
    const auto found = type.entitiesFor({"market", "corner"});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->displayRepresentation().title, "Corner Shop");
    EXPECT_EQ(found[1]->displayRepresentation().title, "Market Hall");
    EXPECT_EQ(found[2]->displayRepresentation().title, "Corner (old)");
    EXPECT_TRUE(type.entitiesFor({"nowhere"}).empty());
    // Matching by text finds nothing here, even for a title that entitiesFor does return.
    EXPECT_TRUE(type.entitiesMatching("Corner Shop").empty());
    EXPECT_FALSE(entityDefinition<Basket>().hasQuery());
    // A type with no query finds nothing, even for the identifier of one of its own instances.
    EXPECT_TRUE(entityDefinition<Basket>().entitiesFor({sampleBasket().id.toString()}).empty());
}

TEST(Entity, ValuesCompareEntitiesByContent) {
    const Basket basket = sampleBasket();
    Basket other = basket;
    other.count = 8;
    // Values compare by property content. Two values made from the same basket are equal, one
    // differing count makes them unequal, and text equal to the label never equals the entity.
    EXPECT_EQ(IntentValueTraits<Basket>::toValue(basket),
              IntentValueTraits<Basket>::toValue(basket));
    EXPECT_NE(IntentValueTraits<Basket>::toValue(basket),
              IntentValueTraits<Basket>::toValue(other));
    EXPECT_NE(IntentValueTraits<Basket>::toValue(basket), IntentValue("Lunch"));
}

TEST(Entity, IntegerIdentifiersAreReadFromTextAndUnreadableOnesDropped) {
    const EntityType& type = entityDefinition<Toy::Key>();
    // Of five identifiers only two entities come back. "x" cannot be read as an integer and is
    // dropped, and the result follows the query's order, with 36 first.
    const auto found = type.entitiesFor({"48", "x", "36", "999", "36"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->identifier(), "36");
    EXPECT_EQ(found[1]->displayRepresentation().title, "Tab");
    // In JSON the integer id may be given as a number, while text that is not a number is refused.
    auto fromJson = valueFromJson(QJsonDocument::fromJson(R"({"id": 36})").object(),
                                  IntentValueTraits<Toy::Key>::valueType());
    ASSERT_TRUE(fromJson.has_value());
    EXPECT_EQ(IntentValueTraits<Toy::Key>::fromValue(*fromJson)->id, 36);
    EXPECT_FALSE(valueFromJson(QJsonDocument::fromJson(R"({"id": "thirty"})").object(),
                               IntentValueTraits<Toy::Key>::valueType())
                     .has_value());
}
