#pragma once

// Small enumerations, entities, a provider and actions that exercise the intents framework the
// way the real actions do.

#include <QStringList>
#include <optional>
#include <stop_token>
#include <vector>

#include "Platform/Intents/Intents.h"

namespace Toy {

enum class Fruit { apple, pear, quince };
const Platform::AppEnumDefinition<Fruit>& appEnumDefinition(Platform::TypeTag<Fruit>);

// An app entity looked up by identifier, like an interaction target.
struct Shop {
    QString id;
    QString name;
    bool operator==(const Shop&) const = default;
};
const Platform::EntityDefinition<Shop>& appEntityDefinition(Platform::TypeTag<Shop>);

struct ShopQuery {
    std::vector<Shop> entitiesFor(const QStringList& identifiers) const;
    std::vector<Shop> entitiesMatching(const QString& text) const;
};

class ShopsProvider : public Platform::DynamicOptionsProvider<Shop> {
public:
    Platform::ItemCollection<Shop> results() const override;
    std::optional<Shop> defaultResult() const override;
};

// An app entity whose identifier is an integer, like a named key.
struct Key {
    int id = 0;
    QString name;
    struct Query {
        std::vector<Key> entitiesFor(const std::vector<int>& identifiers) const;
        std::vector<Key> entitiesMatching(const QString& text) const;
    };
    bool operator==(const Key&) const = default;
};
const Platform::EntityDefinition<Key>& appEntityDefinition(Platform::TypeTag<Key>);

// A transient entity with titled properties, like a window snapshot.
struct Basket {
    Platform::TransientID id;
    QString label;
    Shop shop;
    Fruit fruit = Fruit::apple;
    qint64 count = 0;
    bool isPaid = false;
    std::optional<Shop> returnedTo;
    std::vector<QString> notes;
    bool operator==(const Basket&) const = default;
};
const Platform::EntityDefinition<Basket>& appEntityDefinition(Platform::TypeTag<Basket>);

// An action with a summary that switches on a parameter and lists further parameters.
struct WexoToy_FillBasket {
    Shop shop;
    Fruit fruit = Fruit::apple;
    QString label;
    std::optional<QString> note;
    qint64 count = 0;
    bool isPaid = false;

    static const Platform::IntentDefinitionFor<WexoToy_FillBasket>& definition();
    Basket perform(std::stop_token stop) const;
};

// An action over a list of entities, with an optional result and a confirmation.
struct WexoToy_PickBaskets {
    std::vector<Basket> baskets;
    bool askFirst = false;

    static const Platform::IntentDefinitionFor<WexoToy_PickBaskets>& definition();
    std::optional<Basket> perform(std::stop_token stop) const;
};

// An action that returns nothing and fails with a user-facing message.
struct WexoToy_Fail {
    QString reason;

    static const Platform::IntentDefinitionFor<WexoToy_Fail>& definition();
    void perform(std::stop_token stop) const;
};

}  // namespace Toy
