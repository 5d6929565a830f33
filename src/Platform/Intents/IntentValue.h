#pragma once

#include <QJsonValue>
#include <QString>
#include <concepts>
#include <expected>
#include <memory>
#include <variant>
#include <vector>

namespace Platform {

class EnumType;
class EntityType;
class AnyEntity;

// A case of an app enumeration as the host sees it: its type and its raw value.
struct EnumValue {
    const EnumType* type = nullptr;
    QString rawValue;
    bool operator==(const EnumValue&) const = default;
};

using EntityRef = std::shared_ptr<const AnyEntity>;

// A parameter value or a result as it travels between the host and an intent. Typed code never
// sees it: the parameter table converts it to and from the members' types.
class IntentValue {
public:
    using List = std::vector<IntentValue>;

    IntentValue() = default;
    IntentValue(bool value) : value_(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) IntentValue(I value) : value_(qint64(value)) {}
    IntentValue(QString value) : value_(std::move(value)) {}
    IntentValue(const char* value) : value_(QString::fromUtf8(value)) {}
    IntentValue(EnumValue value) : value_(std::move(value)) {}
    IntentValue(EntityRef value) : value_(std::move(value)) {}
    IntentValue(List value) : value_(std::move(value)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* boolean() const { return std::get_if<bool>(&value_); }
    const qint64* integer() const { return std::get_if<qint64>(&value_); }
    const QString* text() const { return std::get_if<QString>(&value_); }
    const EnumValue* enumeration() const { return std::get_if<EnumValue>(&value_); }
    const AnyEntity* entity() const;
    const EntityRef* entityRef() const { return std::get_if<EntityRef>(&value_); }
    const List* list() const { return std::get_if<List>(&value_); }

    // Entities compare by their values when their type can, otherwise by identifier.
    bool operator==(const IntentValue& other) const;

private:
    std::variant<std::monostate, bool, qint64, QString, EnumValue, EntityRef, List> value_;
};

// What kind of value a parameter or property holds, for parsing, describing and JSON.
struct ValueType {
    enum class Kind { boolean, integer, text, enumeration, entity, list };
    Kind kind = Kind::text;
    const EnumType* enumType = nullptr;
    const EntityType* entityType = nullptr;
    const ValueType* element = nullptr;  // of a list

    // "Boolean", "Integer", "Text", the enumeration's or entity's name, "list of ...".
    QString name() const;
};

// How the value reads for a person: an enumeration's case display, an entity's title, a
// Boolean as true or false; a list joins its elements with ", "; no value is empty.
QString displayText(const IntentValue& value);

// The JSON form: entities as {"type", "id", "display", "properties"}, enumerations as raw
// values, lists as arrays, no value as null.
QJsonValue valueToJson(const IntentValue& value);

// Reads the JSON form back for a value of the given type. null gives no value; a single value
// where a list is expected gives a list of one. The error text says what was wrong.
std::expected<IntentValue, QString> valueFromJson(const QJsonValue& json, const ValueType& type);

}  // namespace Platform
