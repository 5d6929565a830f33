/*
 * Maps each member type an action or entity can declare to the loosely typed IntentValue and back.
 * Each specialization returns a function-local static ValueType, so the reference stays valid for
 * the whole process and a list's ValueType can point at its element's. Element names the innermost
 * scalar type, which the optional and vector cases pass through; isOptional marks types that may
 * hold no value. fromValue reports a wrong form as error text instead of throwing, and the
 * optional and vector cases forward their element's error unchanged.
 */
#pragma once

#include <QString>
#include <concepts>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Intents/AppEnum.h"
#include "Platform/Intents/IntentValue.h"

namespace Platform {

// How a member type of a parameter table or an entity maps to IntentValue: its ValueType,
// whether it may hold no value, and the two conversions. Defined for bool, integers, QString,
// app enumerations, app entities (AppEntity.h), std::optional and std::vector of those.
template <class T>
struct IntentValueTraits;

// A type qualifies when its traits return a ValueType reference and both conversions with exactly
// these return types; Parameter and ParameterDeclaration require it.
template <class T>
concept IntentValueType = requires(const T& value, const IntentValue& intentValue) {
    { IntentValueTraits<T>::valueType() } -> std::same_as<const ValueType&>;
    { IntentValueTraits<T>::toValue(value) } -> std::same_as<IntentValue>;
    { IntentValueTraits<T>::fromValue(intentValue) } -> std::same_as<std::expected<T, QString>>;
};

namespace Detail {
// The error for a value of the wrong kind, for example "expected Integer" or "expected list of
// Text".
inline QString expected(const ValueType& type) {
    return QStringLiteral("expected %1").arg(type.name());
}
}  // namespace Detail

template <>
struct IntentValueTraits<bool> {
    using Element = bool;
    static constexpr bool isOptional = false;
    static const ValueType& valueType() {
        // Being static, this has the same address on every call, which a list's ValueType keeps as
        // its element pointer.
        static const ValueType type{ValueType::Kind::boolean};
        return type;
    }
    static IntentValue toValue(bool value) { return value; }
    static std::expected<bool, QString> fromValue(const IntentValue& value) {
        if (const bool* b = value.boolean()) return *b;
        return std::unexpected(Detail::expected(valueType()));
    }
};

// Every integer type except bool is carried as qint64; bool is excluded so that it matches only
// its own specialization above.
template <std::integral I>
requires(!std::same_as<I, bool>) struct IntentValueTraits<I> {
    using Element = I;
    static constexpr bool isOptional = false;
    static const ValueType& valueType() {
        static const ValueType type{ValueType::Kind::integer};
        return type;
    }
    static IntentValue toValue(I value) { return qint64(value); }
    static std::expected<I, QString> fromValue(const IntentValue& value) {
        const qint64* integer = value.integer();
        if (!integer) return std::unexpected(Detail::expected(valueType()));
        // std::in_range refuses values the target can't hold instead of letting them wrap: 300
        // converted to quint8 gives "300 is out of range", and so does -1 converted to an unsigned
        // type.
        if (!std::in_range<I>(*integer))
            return std::unexpected(QStringLiteral("%1 is out of range").arg(*integer));
        return I(*integer);
    }
};

template <>
struct IntentValueTraits<QString> {
    using Element = QString;
    static constexpr bool isOptional = false;
    static const ValueType& valueType() {
        static const ValueType type{ValueType::Kind::text};
        return type;
    }
    static IntentValue toValue(const QString& value) { return value; }
    static std::expected<QString, QString> fromValue(const IntentValue& value) {
        if (const QString* text = value.text()) return *text;
        return std::unexpected(Detail::expected(valueType()));
    }
};

template <AppEnum E>
struct IntentValueTraits<E> {
    using Element = E;
    static constexpr bool isOptional = false;
    static const ValueType& valueType() {
        // Points at the enumeration's single definition, so fromValue can tell a case of this
        // enumeration from a case of another by address.
        static const ValueType type{ValueType::Kind::enumeration, &enumDefinition<E>()};
        return type;
    }
    static IntentValue toValue(E value) {
        return EnumValue{&enumDefinition<E>(), enumDefinition<E>().rawValue(value)};
    }
    static std::expected<E, QString> fromValue(const IntentValue& value) {
        const EnumValue* enumValue = value.enumeration();
        // A raw value in text form is accepted too: that is how a stored choice comes back.
        const QString* raw = enumValue ? &enumValue->rawValue : value.text();
        // Fails when the value is neither an enumeration nor text, or when it is a case of another
        // enumeration. Text carries no type, so it is checked only by fromRawValue below.
        if (!raw || (enumValue && enumValue->type != &enumDefinition<E>()))
            return std::unexpected(Detail::expected(valueType()));
        if (auto found = enumDefinition<E>().fromRawValue(*raw)) return *found;
        return std::unexpected(
            QStringLiteral("\"%1\" is not a case of %2").arg(*raw, valueType().name()));
    }
};

template <class T>
struct IntentValueTraits<std::optional<T>> {
    using Element = typename IntentValueTraits<T>::Element;
    // Lets Parameter::assign leave the member empty when neither a value nor a default is given.
    static constexpr bool isOptional = true;
    static const ValueType& valueType() { return IntentValueTraits<T>::valueType(); }
    static IntentValue toValue(const std::optional<T>& value) {
        return value ? IntentValueTraits<T>::toValue(*value) : IntentValue();
    }
    static std::expected<std::optional<T>, QString> fromValue(const IntentValue& value) {
        // Only no value yields an empty optional; a value of the wrong kind is still an error, not
        // silently dropped.
        if (value.isNone()) return std::optional<T>();
        auto converted = IntentValueTraits<T>::fromValue(value);
        if (!converted) return std::unexpected(converted.error());
        return std::optional<T>(std::move(*converted));
    }
};

template <class T>
struct IntentValueTraits<std::vector<T>> {
    using Element = typename IntentValueTraits<T>::Element;
    static constexpr bool isOptional = false;
    static const ValueType& valueType() {
        // Only the element pointer is set; a list has no enumeration or entity type of its own.
        static const ValueType type{ValueType::Kind::list, nullptr, nullptr,
                                    &IntentValueTraits<T>::valueType()};
        return type;
    }
    static IntentValue toValue(const std::vector<T>& values) {
        IntentValue::List list;
        for (const T& value : values) list.push_back(IntentValueTraits<T>::toValue(value));
        return list;
    }
    // A single value stands for a list of one, as a shortcut passes one item to a list input.
    static std::expected<std::vector<T>, QString> fromValue(const IntentValue& value) {
        std::vector<T> values;
        // No value is refused rather than read as an empty list; an empty list has to arrive as an
        // empty List.
        if (value.isNone()) return std::unexpected(Detail::expected(valueType()));
        // Wraps a non-list value so the loop below handles both forms alike; it lives until the
        // function returns, as the reference taken next may point at it.
        const IntentValue::List single{value};
        const IntentValue::List& list = value.list() ? *value.list() : single;
        for (const IntentValue& element : list) {
            auto converted = IntentValueTraits<T>::fromValue(element);
            // Stops at the first element that fails and names no index: [1, "a"] for a vector of
            // int gives only "expected Integer".
            if (!converted) return std::unexpected(converted.error());
            values.push_back(std::move(*converted));
        }
        return values;
    }
};

}  // namespace Platform
