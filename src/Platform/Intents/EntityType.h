#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <expected>
#include <optional>
#include <vector>

#include "Platform/Intents/IntentValue.h"

namespace Platform {

// How an entity instance shows in a picker or a summary.
struct DisplayRepresentation {
    DisplayRepresentation() = default;
    DisplayRepresentation(QString title, QString subtitle = {})
        : title(std::move(title)), subtitle(std::move(subtitle)) {}
    QString title;
    QString subtitle;
    bool operator==(const DisplayRepresentation&) const = default;
};

// The identifier of a transient entity: a fresh UUID for every instance made; copies keep it.
class TransientID {
public:
    TransientID() : uuid_(QUuid::createUuid()) {}
    explicit TransientID(QUuid uuid) : uuid_(uuid) {}

    const QUuid& uuid() const { return uuid_; }
    // The standard form without braces, upper case as the platform writes it.
    QString toString() const { return uuid_.toString(QUuid::WithoutBraces).toUpper(); }
    static std::optional<TransientID> fromString(const QString& text) {
        const QUuid uuid = QUuid::fromString(text);
        if (uuid.isNull()) return std::nullopt;
        return TransientID(uuid);
    }
    bool operator==(const TransientID&) const = default;

private:
    QUuid uuid_;
};

// A property an entity shows: its name in the code, its title and the type of its value.
struct PropertyInfo {
    QString name;
    QString title;
    const ValueType* type = nullptr;
    bool isOptional = false;
};

class AnyEntity;

// An entity type as the host sees it: names, properties, the way back from JSON and, for
// entities that are not transient, the query that turns identifiers back into entities.
class EntityType {
public:
    EntityType(QString name, QString typeDisplay, bool isTransient)
        : name_(std::move(name)), typeDisplay_(std::move(typeDisplay)), isTransient_(isTransient) {}
    virtual ~EntityType() = default;
    EntityType(const EntityType&) = delete;
    EntityType& operator=(const EntityType&) = delete;

    const QString& name() const { return name_; }
    const QString& typeDisplay() const { return typeDisplay_; }
    // Transient entities get a fresh identifier per instance and are never looked up.
    bool isTransient() const { return isTransient_; }

    virtual const std::vector<PropertyInfo>& properties() const = 0;
    // An entity from its JSON form (see valueToJson): the identifier and the properties given;
    // properties left out keep their defaults.
    virtual std::expected<EntityRef, QString> fromJson(const QJsonObject& json) const = 0;

    virtual bool hasQuery() const = 0;
    // The query's entities for these identifiers, in the query's order; none without a query.
    virtual std::vector<EntityRef> entitiesFor(const QStringList& identifiers) const = 0;
    virtual std::vector<EntityRef> entitiesMatching(const QString& text) const = 0;

private:
    QString name_;
    QString typeDisplay_;
    bool isTransient_;
};

// One entity instance behind an IntentValue.
class AnyEntity {
public:
    virtual ~AnyEntity() = default;
    virtual const EntityType& type() const = 0;
    virtual QString identifier() const = 0;
    virtual DisplayRepresentation displayRepresentation() const = 0;
    // The value of a property by its name; no value for an unknown name.
    virtual IntentValue propertyValue(const QString& name) const = 0;
    virtual bool equals(const AnyEntity& other) const = 0;
};

}  // namespace Platform
