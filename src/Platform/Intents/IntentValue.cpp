/*
 * Gives IntentValue its entity access and equality, names value types, and converts values to
 * display text, to JSON and back from JSON against an expected ValueType. Entities compare through
 * AnyEntity::equals and all other values through the held value. Lists are handled element by
 * element, recursing into the same functions. valueToJson writes an entity as an object with type,
 * id, display and properties; valueFromJson checks the type field of such an object before handing
 * it to the entity type's fromJson.
 */
#include "Platform/Intents/IntentValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "Platform/Intents/AppEnum.h"
#include "Platform/Intents/EntityType.h"

namespace Platform {

const AnyEntity* IntentValue::entity() const {
    const EntityRef* ref = entityRef();
    return ref ? ref->get() : nullptr;
}

// When either side holds an entity, both must hold one and equals decides, so an entity never
// equals a non-entity value, not even no value.
bool IntentValue::operator==(const IntentValue& other) const {
    const AnyEntity* mine = entity();
    const AnyEntity* theirs = other.entity();
    if (mine || theirs) return mine && theirs && mine->equals(*theirs);
    return value_ == other.value_;
}

QString ValueType::name() const {
    switch (kind) {
        case Kind::boolean:
            return QStringLiteral("Boolean");
        case Kind::integer:
            return QStringLiteral("Integer");
        case Kind::text:
            return QStringLiteral("Text");
        case Kind::enumeration:
            return enumType->name();
        case Kind::entity:
            return entityType->name();
        case Kind::list:
            // Recurses through the element type, e.g. a list of lists of integers is named "list
            // of list of Integer".
            return QStringLiteral("list of %1").arg(element->name());
    }
    // Reached only for a kind outside the switch; gives empty text.
    return {};
}

QString displayText(const IntentValue& value) {
    if (const bool* b = value.boolean())
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    if (const qint64* integer = value.integer()) return QString::number(*integer);
    if (const QString* text = value.text()) return *text;
    if (const EnumValue* enumValue = value.enumeration()) {
        const EnumType::Case* found = enumValue->type->caseForRawValue(enumValue->rawValue);
        // A raw value that matches no case shows as the raw text itself rather than as nothing.
        return found ? found->display : enumValue->rawValue;
    }
    if (const AnyEntity* entity = value.entity()) return entity->displayRepresentation().title;
    if (const IntentValue::List* list = value.list()) {
        QStringList parts;
        for (const IntentValue& element : *list) parts << displayText(element);
        return parts.join(QStringLiteral(", "));
    }
    // No value, or one of no kind handled above, shows as empty text.
    return {};
}

QJsonValue valueToJson(const IntentValue& value) {
    if (const bool* b = value.boolean()) return *b;
    if (const qint64* integer = value.integer()) return *integer;
    if (const QString* text = value.text()) return *text;
    if (const EnumValue* enumValue = value.enumeration()) return enumValue->rawValue;
    if (const AnyEntity* entity = value.entity()) {
        QJsonObject properties;
        for (const PropertyInfo& property : entity->type().properties())
            properties.insert(property.name, valueToJson(entity->propertyValue(property.name)));
        return QJsonObject{{"type", entity->type().name()},
                           {"id", entity->identifier()},
                           {"display", entity->displayRepresentation().title},
                           {"properties", properties}};
    }
    if (const IntentValue::List* list = value.list()) {
        QJsonArray array;
        for (const IntentValue& element : *list) array.append(valueToJson(element));
        return array;
    }
    return QJsonValue::Null;
}

std::expected<IntentValue, QString> valueFromJson(const QJsonValue& json, const ValueType& type) {
    // JSON null or a missing value is accepted for every type as no value, before any type check.
    if (json.isNull() || json.isUndefined()) return IntentValue();
    const auto wrong = [&] {
        return std::unexpected(QStringLiteral("expected %1").arg(type.name()));
    };
    switch (type.kind) {
        case ValueType::Kind::boolean:
            if (!json.isBool()) return wrong();
            return IntentValue(json.toBool());
        case ValueType::Kind::integer: {
            const double number = json.toDouble();
            // Only whole numbers pass: 3.0 converts to 3 and 3.0 == 3 passes, while 3.5 converts
            // to toInteger's default 0 and 3.5 != 0 refuses it.
            if (!json.isDouble() || number != double(json.toInteger())) return wrong();
            return IntentValue(json.toInteger());
        }
        case ValueType::Kind::text:
            if (!json.isString()) return wrong();
            return IntentValue(json.toString());
        case ValueType::Kind::enumeration: {
            // The raw value must match a case exactly (case-sensitive); the stored value keeps the
            // raw text, not the display text.
            if (!json.isString() || !type.enumType->caseForRawValue(json.toString()))
                return std::unexpected(QStringLiteral("expected a case of %1").arg(type.name()));
            return IntentValue(EnumValue{type.enumType, json.toString()});
        }
        case ValueType::Kind::entity: {
            if (!json.isObject()) return wrong();
            const QJsonObject object = json.toObject();
            // The type field is optional; when present it must equal the expected entity type's
            // name, or the object is refused before fromJson runs.
            if (const QJsonValue name = object.value("type");
                !name.isUndefined() && name.toString() != type.entityType->name())
                return std::unexpected(
                    QStringLiteral("a %1 where %2 was expected").arg(name.toString(), type.name()));
            auto entity = type.entityType->fromJson(object);
            if (!entity) return std::unexpected(entity.error());
            return IntentValue(*entity);
        }
        case ValueType::Kind::list: {
            IntentValue::List list;
            // A single non-array value is taken as a one-element list, e.g. 5 against a list of
            // Integer gives [5]; a null element becomes a no-value element.
            const QJsonArray array = json.isArray() ? json.toArray() : QJsonArray{json};
            for (const QJsonValue& element : array) {
                auto value = valueFromJson(element, *type.element);
                // The first bad element's message is returned and no partial list is kept.
                if (!value) return std::unexpected(value.error());
                list.push_back(std::move(*value));
            }
            return IntentValue(std::move(list));
        }
    }
    // Reached only for a kind outside the switch.
    return wrong();
}

}  // namespace Platform
