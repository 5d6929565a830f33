/*
 * Defines the toy types that the intent tests run against. They are Fruit's cases with raw values
 * and titles, and entity definitions for Shop, Key and Basket giving each identifier member, its
 * properties and its display text, with queries for Shop and Key. There is also a provider that
 * fills the shop picker, and the three actions' definitions and performs. Each definition is a
 * function-local static built on first call and returned by reference, so tests can compare
 * definitions by address. Actions declare their parameters by member pointer, and perform reads
 * the members that prepare filled.
 */
#include "ToyIntents.h"

#include <algorithm>

namespace Toy {

using Platform::parameter;

// The order of cases here is the order the options picker offers. Raw values are lower case, so
// "Pear" is refused.
const Platform::AppEnumDefinition<Fruit>& appEnumDefinition(Platform::TypeTag<Fruit>) {
    static const Platform::AppEnumDefinition<Fruit> definition{
        "Fruit kind",
        {
            {Fruit::apple, "apple", "an apple"},
            {Fruit::pear, "pear", "a pear"},
            {Fruit::quince, "quince", "a quince"},
        }};
    return definition;
}

const Platform::EntityDefinition<Shop>& appEntityDefinition(Platform::TypeTag<Shop>) {
    static const Platform::EntityDefinition<Shop> definition{
        "Shop (toy)",
        &Shop::id,
        {Platform::property(&Shop::name, "name")},
        [](const Shop& shop) { return Platform::DisplayRepresentation{shop.name}; },
        ShopQuery{}};
    return definition;
}

namespace {
std::vector<Shop> allShops() {
    // Two shops share the identifier "corner", so a look-up of "corner" yields both. The provider
    // picks by index 0 and 1.
    return {{"corner", "Corner Shop"}, {"market", "Market Hall"}, {"corner", "Corner (old)"}};
}
}  // namespace

// Returns every shop whose id is in the list, in allShops order, duplicates included. Unknown
// identifiers are skipped.
std::vector<Shop> ShopQuery::entitiesFor(const QStringList& identifiers) const {
    std::vector<Shop> found;
    for (const Shop& shop : allShops())
        if (identifiers.contains(shop.id)) found.push_back(shop);
    return found;
}

std::vector<Shop> ShopQuery::entitiesMatching(const QString&) const {
    return {};
}

// Two sections of one item each, "Near" with the corner shop and "Far" with Market Hall. Their
// order is what the options test expects.
Platform::ItemCollection<Shop> ShopsProvider::results() const {
    Platform::ItemCollection<Shop> collection;
    collection.sections.push_back({"Near", {{allShops()[0], "Corner Shop", {}}}});
    collection.sections.push_back({"Far", {{allShops()[1], "Market Hall", {}}}});
    return collection;
}

// Market Hall is the default result, which a missing shop parameter falls back to.
std::optional<Shop> ShopsProvider::defaultResult() const {
    return allShops()[1];
}

// Only the two listed keys can be found, matched by integer id, in this order.
std::vector<Key> Key::Query::entitiesFor(const std::vector<int>& identifiers) const {
    std::vector<Key> found;
    for (const Key& key : {Key{36, "Return"}, Key{48, "Tab"}})
        if (std::ranges::find(identifiers, key.id) != identifiers.end()) found.push_back(key);
    return found;
}

std::vector<Key> Key::Query::entitiesMatching(const QString&) const {
    return {};
}

const Platform::EntityDefinition<Key>& appEntityDefinition(Platform::TypeTag<Key>) {
    static const Platform::EntityDefinition<Key> definition{
        "Key",
        &Key::id,
        {Platform::property(&Key::name, "name")},
        [](const Key& key) { return Platform::DisplayRepresentation{key.name}; },
        Key::Query{}};
    return definition;
}

// Basket has no query, unlike Shop and Key. Its display text is shop name then label, for example
// "Corner Shop: Lunch".
const Platform::EntityDefinition<Basket>& appEntityDefinition(Platform::TypeTag<Basket>) {
    using Platform::property;
    static const Platform::EntityDefinition<Basket> definition{
        "Basket (toy, static snapshot)",
        &Basket::id,
        {
            property(&Basket::label, "label", "Label"),
            property(&Basket::shop, "shop", "Shop"),
            property(&Basket::fruit, "fruit", "Fruit"),
            property(&Basket::count, "count", "Count"),
            property(&Basket::isPaid, "isPaid", "Is Paid?"),
            property(&Basket::returnedTo, "returnedTo", "Returned To"),
            property(&Basket::notes, "notes", "Notes"),
        },
        [](const Basket& basket) { return basket.shop.name + ": " + basket.label; }};
    return definition;
}

// Parameter order here is the order parameters() reports. The summary lambda switches on fruit:
// quince gives a short sentence with no further parameters, and any other fruit adds count and
// lists label and isPaid.
const Platform::IntentDefinitionFor<WexoToy_FillBasket>& WexoToy_FillBasket::definition() {
    using Self = WexoToy_FillBasket;
    using Summary = Platform::Summary<Self>;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoToy_FillBasket",
        "Fill Basket (β)",
        {
            parameter(&Self::shop, "shop", "Shop", "Where to buy.")
                .optionsProvider<ShopsProvider>(),
            parameter(&Self::fruit, "fruit", "Fruit", "What to buy.").defaultValue(Fruit::pear),
            parameter(&Self::label, "label", "Label")
                .inputOptions(Platform::TextInputOptions::plainASCII()),
            parameter(&Self::note, "note", "Note", "Optional."),
            parameter(&Self::count, "count", "Count", "How many."),
            parameter(&Self::isPaid, "isPaid", "Paid").defaultValue(false),
        },
        [](const Self& action) {
            if (action.fruit == Fruit::quince)
                return Summary({"Buy ", &Self::fruit, " at ", &Self::shop});
            return Summary({"Buy ", &Self::count, " of ", &Self::fruit, " at ", &Self::shop},
                           {&Self::label, &Self::isPaid});
        }};
    return definition;
}

Basket WexoToy_FillBasket::perform(std::stop_token) const {
    // prepare accepts any text, so a label that is empty after trimming is caught here and
    // reported as a missing value for label.
    if (label.trimmed().isEmpty()) throw Platform::needsValueError(&WexoToy_FillBasket::label);
    Basket basket;
    basket.label = label;
    basket.shop = shop;
    basket.fruit = fruit;
    basket.count = count;
    basket.isPaid = isPaid;
    // note is copied only when given.
    if (note) basket.notes.push_back(*note);
    return basket;
}

const Platform::IntentDefinitionFor<WexoToy_PickBaskets>& WexoToy_PickBaskets::definition() {
    using Self = WexoToy_PickBaskets;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoToy_PickBaskets",
        "Pick Basket (β)",
        {
            parameter(&Self::baskets, "baskets", "Baskets", "The baskets to choose from."),
            parameter(&Self::askFirst, "askFirst", "Ask first").defaultValue(false),
        },
        Platform::Summary<Self>({"Pick the first paid basket of ", &Self::baskets})};
    return definition;
}

std::optional<Basket> WexoToy_PickBaskets::perform(std::stop_token) const {
    // Asks before scanning. In the tests, a declined or unhandled confirmation ends the run with
    // ConfirmationDeclinedError.
    if (askFirst) Platform::requestConfirmation();
    // Returns the first paid basket in list order. With none paid, the result is nullopt.
    for (const Basket& basket : baskets)
        if (basket.isPaid) return basket;
    return std::nullopt;
}

namespace {
// Carries the message given at construction and shows it as the localized description.
class ToyError : public Platform::UserFacingError {
public:
    explicit ToyError(QString message) : message_(std::move(message)) {}
    QString localizedDescription() const override { return message_; }

private:
    QString message_;
};
}  // namespace

const Platform::IntentDefinitionFor<WexoToy_Fail>& WexoToy_Fail::definition() {
    using Self = WexoToy_Fail;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoToy_Fail",
        "Fail (β)",
        {parameter(&Self::reason, "reason", "Reason").defaultValue("It went wrong")},
        Platform::Summary<Self>({"Fail because ", &Self::reason})};
    return definition;
}

void WexoToy_Fail::perform(std::stop_token) const {
    // Every call throws, so the action never returns a value.
    throw ToyError(reason);
}

}  // namespace Toy
