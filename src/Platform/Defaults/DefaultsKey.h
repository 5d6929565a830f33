#pragma once

#include <QJsonValue>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace Platform {

// A typed key of the defaults store: its name, value type and default. The default is what a
// read yields while nothing (or a value of another type) is stored under the name.
template <class T>
struct DefaultsKey {
    QString name;
    T defaultValue;
};

// Conversions between stored JSON values and the value types keys may have.
template <class T>
std::optional<T> defaultsValueFromJson(const QJsonValue& value);

template <>
inline std::optional<bool> defaultsValueFromJson<bool>(const QJsonValue& value) {
    if (!value.isBool()) return std::nullopt;
    return value.toBool();
}

template <>
inline std::optional<qint64> defaultsValueFromJson<qint64>(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    // Integers are kept exactly; a fractional number is not an integer value.
    const double real = value.toDouble();
    const qint64 integer = value.toInteger(0);
    if (integer == 0 && real != 0) return std::nullopt;
    return integer;
}

template <>
inline std::optional<double> defaultsValueFromJson<double>(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    return value.toDouble();
}

template <>
inline std::optional<QString> defaultsValueFromJson<QString>(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

}  // namespace Platform
