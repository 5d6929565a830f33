#pragma once

#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Intents/EntityType.h"
#include "Platform/Intents/IntentValueTraits.h"
#include "Platform/Intents/TypeName.h"

namespace Platform {

// How an entity's identifier member reads as text and back: a TransientID (transient
// entities), a text or an integer.
template <class Id>
struct EntityIdTraits;

template <>
struct EntityIdTraits<TransientID> {
    static QString toText(const TransientID& id) { return id.toString(); }
    static std::optional<TransientID> fromText(const QString& text) {
        return TransientID::fromString(text);
    }
};

template <>
struct EntityIdTraits<QString> {
    static QString toText(const QString& id) { return id; }
    static std::optional<QString> fromText(const QString& text) { return text; }
};

template <std::integral I>
struct EntityIdTraits<I> {
    static QString toText(I id) { return QString::number(id); }
    static std::optional<I> fromText(const QString& text) {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok || !std::in_range<I>(number)) return std::nullopt;
        return I(number);
    }
};

// One titled property of an entity, read and written through its member.
template <class T>
struct EntityProperty {
    PropertyInfo info;
    std::function<IntentValue(const T&)> get;
    // Stores a value; the error text when it has the wrong form.
    std::function<std::optional<QString>(T&, const IntentValue&)> set;
};

// A property row: the member, its name in the code and the title the user sees.
template <class T, IntentValueType M>
EntityProperty<T> property(M T::*member, QString name, QString title = {}) {
    using Traits = IntentValueTraits<M>;
    return EntityProperty<T>{
        PropertyInfo{std::move(name), std::move(title), &Traits::valueType(), Traits::isOptional},
        [member](const T& entity) { return Traits::toValue(entity.*member); },
        [member](T& entity, const IntentValue& value) -> std::optional<QString> {
            auto converted = Traits::fromValue(value);
            if (!converted) return converted.error();
            entity.*member = std::move(*converted);
            return std::nullopt;
        }};
}

// The identifiers a query is asked for: a QStringList for text identifiers.
template <class Id>
using EntityIdentifierList =
    std::conditional_t<std::same_as<Id, QString>, QStringList, std::vector<Id>>;

// A query that turns identifiers back into entities and finds entities by text.
template <class Q, class T, class Id>
concept EntityQueryFor = requires(const Q& query, const EntityIdentifierList<Id>& identifiers,
                                  const QString& text) {
    { query.entitiesFor(identifiers) } -> std::convertible_to<std::vector<T>>;
    { query.entitiesMatching(text) } -> std::convertible_to<std::vector<T>>;
};

// Transient entities have no query of their own: nothing is looked up by identifier.
struct NoEntityQuery {};

template <class T>
class EntityDefinition;

template <class T>
class EntityBox;

// The declaration of an app entity type: its type display, its identifier member, its titled
// properties in the order shown, its display representation and, for entities that are not
// transient, its default query. Declare it for an entity T next to T as
//   const Platform::EntityDefinition<T>& appEntityDefinition(Platform::TypeTag<T>);
// returning a function-local static, so it is built once, on first use, and shared.
template <class T>
class EntityDefinition final : public EntityType {
public:
    using Display = std::function<DisplayRepresentation(const T&)>;

    template <class Id, class Query = NoEntityQuery>
    requires(std::same_as<Query, NoEntityQuery> || EntityQueryFor<Query, T, Id>)
        EntityDefinition(QString typeDisplay, Id T::*id,
                         std::initializer_list<EntityProperty<T>> properties, Display display,
                         Query query = {})
        : EntityType(typeNameOf<T>(), std::move(typeDisplay), std::same_as<Id, TransientID>),
          properties_(properties),
          display_(std::move(display)) {
        for (const auto& property : properties_) infos_.push_back(property.info);
        identifierOf_ = [id](const T& entity) { return EntityIdTraits<Id>::toText(entity.*id); };
        setIdentifier_ = [id](T& entity, const QString& text) {
            auto parsed = EntityIdTraits<Id>::fromText(text);
            if (parsed) entity.*id = std::move(*parsed);
            return parsed.has_value();
        };
        if constexpr (!std::same_as<Query, NoEntityQuery>) {
            entitiesFor_ = [query](const QStringList& identifiers) {
                EntityIdentifierList<Id> ids;
                for (const QString& text : identifiers)
                    if (auto parsed = EntityIdTraits<Id>::fromText(text)) ids.push_back(*parsed);
                return std::vector<T>(query.entitiesFor(ids));
            };
            entitiesMatching_ = [query](const QString& text) {
                return std::vector<T>(query.entitiesMatching(text));
            };
        }
    }

    QString identifier(const T& entity) const { return identifierOf_(entity); }
    DisplayRepresentation displayRepresentation(const T& entity) const { return display_(entity); }
    const std::vector<EntityProperty<T>>& entityProperties() const { return properties_; }

    const std::vector<PropertyInfo>& properties() const override { return infos_; }
    std::expected<EntityRef, QString> fromJson(const QJsonObject& json) const override;
    bool hasQuery() const override { return bool(entitiesFor_); }
    std::vector<EntityRef> entitiesFor(const QStringList& identifiers) const override {
        return entitiesFor_ ? boxed(entitiesFor_(identifiers)) : std::vector<EntityRef>{};
    }
    std::vector<EntityRef> entitiesMatching(const QString& text) const override {
        return entitiesMatching_ ? boxed(entitiesMatching_(text)) : std::vector<EntityRef>{};
    }

    // The typed query results, for callers that know T.
    std::vector<T> typedEntitiesFor(const QStringList& identifiers) const {
        return entitiesFor_ ? entitiesFor_(identifiers) : std::vector<T>{};
    }

private:
    static std::vector<EntityRef> boxed(const std::vector<T>& entities) {
        std::vector<EntityRef> refs;
        for (const T& entity : entities) refs.push_back(std::make_shared<EntityBox<T>>(entity));
        return refs;
    }

    std::vector<EntityProperty<T>> properties_;
    std::vector<PropertyInfo> infos_;
    Display display_;
    std::function<QString(const T&)> identifierOf_;
    std::function<bool(T&, const QString&)> setIdentifier_;
    std::function<std::vector<T>(const QStringList&)> entitiesFor_;
    std::function<std::vector<T>(const QString&)> entitiesMatching_;
};

void appEntityDefinition() = delete;  // found by argument-dependent lookup next to each T

template <class T>
concept AppEntity = requires {
    { appEntityDefinition(TypeTag<T>{}) } -> std::same_as<const EntityDefinition<T>&>;
};

template <AppEntity T>
const EntityDefinition<T>& entityDefinition() {
    return appEntityDefinition(TypeTag<T>{});
}

// An entity value of type T behind an IntentValue.
template <class T>
class EntityBox final : public AnyEntity {
public:
    explicit EntityBox(T value) : value_(std::move(value)) {}
    const T& value() const { return value_; }

    const EntityType& type() const override { return entityDefinition<T>(); }
    QString identifier() const override { return entityDefinition<T>().identifier(value_); }
    DisplayRepresentation displayRepresentation() const override {
        return entityDefinition<T>().displayRepresentation(value_);
    }
    IntentValue propertyValue(const QString& name) const override {
        for (const auto& property : entityDefinition<T>().entityProperties())
            if (property.info.name == name) return property.get(value_);
        return {};
    }
    bool equals(const AnyEntity& other) const override {
        const auto* box = dynamic_cast<const EntityBox<T>*>(&other);
        if (!box) return false;
        if constexpr (std::equality_comparable<T>)
            return value_ == box->value_;
        else
            return identifier() == box->identifier();
    }

private:
    T value_;
};

template <class T>
std::expected<EntityRef, QString> EntityDefinition<T>::fromJson(const QJsonObject& json) const {
    T entity{};
    if (const QJsonValue id = json.value(QStringLiteral("id")); !id.isUndefined()) {
        const QString text = id.isDouble() ? QString::number(id.toInteger()) : id.toString();
        if (!(id.isString() || id.isDouble()) || !setIdentifier_(entity, text))
            return std::unexpected(QStringLiteral("\"id\" is not an identifier of %1").arg(name()));
    }
    const QJsonValue properties = json.value(QStringLiteral("properties"));
    if (!properties.isUndefined() && !properties.isObject())
        return std::unexpected(QStringLiteral("\"properties\" must be an object"));
    const QJsonObject object = properties.toObject();
    for (const auto& property : properties_) {
        const QJsonValue stored = object.value(property.info.name);
        if (stored.isUndefined()) continue;
        auto value = valueFromJson(stored, *property.info.type);
        std::optional<QString> error = value ? property.set(entity, *value) : value.error();
        if (error) return std::unexpected(QStringLiteral("%1: %2").arg(property.info.name, *error));
    }
    return std::make_shared<EntityBox<T>>(std::move(entity));
}

template <AppEntity T>
struct IntentValueTraits<T> {
    using Element = T;
    static constexpr bool isOptional = false;
    static const ValueType& valueType() {
        static const ValueType type{ValueType::Kind::entity, nullptr, &entityDefinition<T>()};
        return type;
    }
    static IntentValue toValue(const T& value) {
        return EntityRef(std::make_shared<EntityBox<T>>(value));
    }
    static std::expected<T, QString> fromValue(const IntentValue& value) {
        if (const auto* box = dynamic_cast<const EntityBox<T>*>(value.entity()))
            return box->value();
        return std::unexpected(Detail::expected(valueType()));
    }
};

}  // namespace Platform
