#pragma once

#include <QString>
#include <cstdint>

#include "Platform/Scripting/ScriptValue.h"

// Coercions and comparisons of script values, as the language defines them. Failures throw
// ScriptError -1700 ("Can't make ... into type ...").
namespace Platform {

// A real as the language writes it: 1.0, 0.15, 1.0E+20.
QString formatReal(double value);

QString coerceToText(const ScriptValue& value);
double coerceToNumber(const ScriptValue& value);
std::int64_t coerceToInteger(const ScriptValue& value);
bool coerceToBoolean(const ScriptValue& value);
ScriptValue coerceToNumberValue(const ScriptValue& value);  // keeps integers integral
// "value as <class>" for the class names the parser accepts.
ScriptValue coerceTo(const ScriptValue& value, const QString& className);

// Whether a value has a text form (the coercion to text would succeed).
bool hasTextForm(const ScriptValue& value);

// "=": numbers by value, texts ignoring case, lists and records item by item.
bool valuesEqual(const ScriptValue& a, const ScriptValue& b);
// "<" and friends on numbers or texts (the right side made into the left side's kind):
// negative, zero or positive.
int compareValues(const ScriptValue& a, const ScriptValue& b);

[[noreturn]] void throwCantMake(const ScriptValue& value, const QString& className);

}  // namespace Platform
