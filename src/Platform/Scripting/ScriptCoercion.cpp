/*
 * Implements the language's coercions of script values to text, numbers, booleans, lists and
 * records, and builds equality and ordering on top of them. coerceTo dispatches on a class name to
 * coerceToText, to the integer, real and number coercions (which all go through the private
 * numberValue), to coerceToBoolean, or handles lists and records itself. hasTextForm lets
 * coerceToText check a list's items before converting them. Every failed coercion ends in
 * throwCantMake, which raises ScriptError cantMakeType with the value's printed form. valuesEqual
 * and compareValues decide "=" and ordering, and they compare text without regard to case.
 */
#include "Platform/Scripting/ScriptCoercion.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "Platform/Scripting/ScriptError.h"

namespace Platform {

// Declared [[noreturn]] in the header, so a non-void function can end with this call and no return
// statement.
void throwCantMake(const ScriptValue& value, const QString& className) {
    throw ScriptError(ScriptErrorNumber::cantMakeType,
                      "Can't make " + value.printed() + " into type " + className + ".");
}

// Whole numbers below 1e15 in magnitude get one decimal, so 3 becomes "3.0". Other values take
// Qt's shortest round-trip form, and any exponent in it is rewritten in the language's style.
QString formatReal(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 1);
    // This is the shortest text that reads back to the same double: 0.15 stays "0.15", while a
    // large value such as 1e20 comes out in exponent form.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf('e');
    // This rewrites the exponent form. A mantissa with no point gains ".0", the exponent gets an
    // explicit sign, and its leading zeros are dropped but one digit is kept, so "1e+20" becomes
    // "1.0E+20" and "1.5e-07" becomes "1.5E-7".
    if (e >= 0) {
        QString mantissa = text.left(e);
        if (!mantissa.contains('.')) mantissa += ".0";
        QString exponent = text.mid(e + 1);
        if (!exponent.startsWith('-') && !exponent.startsWith('+')) exponent.prepend('+');
        const QChar sign = exponent[0];
        exponent = exponent.mid(1);
        while (exponent.size() > 1 && exponent.startsWith('0')) exponent.remove(0, 1);
        text = mantissa + "E" + sign + exponent;
    }
    return text;
}

namespace {

std::optional<double> parseNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

// Records never have a text form. A list has one only when every item has one, checked
// recursively. An object has one only when it is a Foundation string holding a value. Every other
// kind is accepted.
bool hasTextForm(const ScriptValue& value) {
    if (value.isRecord()) return false;
    if (value.isList()) {
        for (const auto& item : value.list())
            if (!hasTextForm(item)) return false;
        return true;
    }
    if (value.isObject()) {
        const auto& object = value.object();
        return object.kind == ScriptObject::Kind::foundationString && object.string.has_value();
    }
    return true;
}

// Scalars map to their written forms, such as "3", "1.0", "true" and "missing value". A list is
// flattened by joining its items' texts with no separator, so {1, "a", 2.5} gives "1a2.5".
QString coerceToText(const ScriptValue& value) {
    if (value.isText()) return value.text();
    if (value.isInteger()) return QString::number(value.integer());
    if (value.isReal()) return formatReal(value.real());
    if (value.isBoolean()) return value.boolean() ? "true" : "false";
    if (value.isMissing()) return "missing value";
    if (value.isNull()) return "null";
    if (value.isConstant()) return value.constantName();
    if (value.isList()) {
        QString text;
        for (const auto& item : value.list()) {
            // Each item is checked before it is converted, so the error names the whole list
            // rather than the nested item that failed.
            if (!hasTextForm(item)) throwCantMake(value, "text");
            text += coerceToText(item);
        }
        return text;
    }
    if (value.isObject() && value.object().kind == ScriptObject::Kind::foundationString &&
        value.object().string)
        return *value.object().string;
    throwCantMake(value, "text");
}

namespace {

// Numbers pass through unchanged. Text is tried first as a 64-bit integer, so " 42 " stays
// integral, and then as a real, as in "4.5". A one-item list is unwrapped recursively, so {{"7"}}
// gives 7. className only shapes the error message.
ScriptValue numberValue(const ScriptValue& value, const QString& className) {
    if (value.isNumber()) return value;
    if (value.isText()) {
        bool ok = false;
        const QString trimmed = value.text().trimmed();
        const qlonglong integer = trimmed.toLongLong(&ok);
        if (ok) return ScriptValue(std::int64_t(integer));
        if (const auto number = parseNumber(trimmed)) return ScriptValue(*number);
    }
    if (value.isList() && value.list().size() == 1) return numberValue(value.list()[0], className);
    throwCantMake(value, className);
}

}  // namespace

ScriptValue coerceToNumberValue(const ScriptValue& value) {
    return numberValue(value, "number");
}

double coerceToNumber(const ScriptValue& value) {
    return numberValue(value, "real").real();
}

// Integers are returned as they are. A real is rounded to a whole number, and the result is
// refused when it isn't finite or its magnitude exceeds 9e15.
std::int64_t coerceToInteger(const ScriptValue& value) {
    const ScriptValue number = numberValue(value, "integer");
    if (number.isInteger()) return number.integer();
    // nearbyint uses the current rounding mode, which by default rounds to nearest with ties to
    // even: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(number.real());
    // The 9e15 bound stays below 2^53 (about 9.007e15), so every accepted value is a whole number
    // a double holds exactly.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 9.0e15) throwCantMake(value, "integer");
    return std::int64_t(rounded);
}

// Accepts booleans, the texts "true" and "false" in any case, the integers 0 and 1, and a one-item
// list of any of these. A real such as 1.0 and a text such as "yes" fail.
bool coerceToBoolean(const ScriptValue& value) {
    if (value.isBoolean()) return value.boolean();
    if (value.isText()) {
        if (value.text().compare("true", Qt::CaseInsensitive) == 0) return true;
        if (value.text().compare("false", Qt::CaseInsensitive) == 0) return false;
    }
    if (value.isInteger() && (value.integer() == 0 || value.integer() == 1))
        return value.integer() == 1;
    if (value.isList() && value.list().size() == 1) return coerceToBoolean(value.list()[0]);
    throwCantMake(value, "boolean");
}

// Class names are matched exactly. "list" wraps a scalar in a one-item list and takes a record's
// values in field order, dropping the labels. "record" accepts only records and Foundation
// dictionaries.
ScriptValue coerceTo(const ScriptValue& value, const QString& className) {
    if (className == "text") return ScriptValue(coerceToText(value));
    if (className == "integer") return ScriptValue(coerceToInteger(value));
    if (className == "real") return ScriptValue(coerceToNumber(value));
    if (className == "number") return coerceToNumberValue(value);
    if (className == "boolean") return ScriptValue(coerceToBoolean(value));
    if (className == "anything") return value;
    if (className == "list") {
        if (value.isList()) return value;
        if (value.isRecord()) {
            ScriptList items;
            for (const auto& field : value.record()) items.push_back(field.second);
            return ScriptValue(std::move(items));
        }
        return ScriptValue(ScriptList{value});
    }
    if (className == "record") {
        if (value.isRecord()) return value;
        if (value.isObject() && value.object().kind == ScriptObject::Kind::foundationDictionary)
            return ScriptValue(*value.object().dictionary).deepCopy();
        throwCantMake(value, "record");
    }
    // "as class" does not coerce: it yields the value's class name as a constant.
    if (className == "class") return ScriptValue::constant(value.className());
    throwCantMake(value, className);
}

// Values of different kinds are unequal, except that integers and reals compare numerically. So 1
// = 1.0 holds, while 1 = "1" does not.
bool valuesEqual(const ScriptValue& a, const ScriptValue& b) {
    if (a.isNumber() && b.isNumber()) {
        if (a.isInteger() && b.isInteger()) return a.integer() == b.integer();
        return a.real() == b.real();
    }
    if (a.isText() && b.isText()) return a.text().compare(b.text(), Qt::CaseInsensitive) == 0;
    if (a.isList() && b.isList()) {
        const auto& x = a.list();
        const auto& y = b.list();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!valuesEqual(x[i], y[i])) return false;
        return true;
    }
    // Records are equal when they have the same size and each label of a finds a
    // case-insensitively equal label in b with an equal value. Field order doesn't matter.
    if (a.isRecord() && b.isRecord()) {
        const auto& x = a.record();
        const auto& y = b.record();
        if (x.size() != y.size()) return false;
        for (const auto& [label, value] : x) {
            bool found = false;
            for (const auto& [otherLabel, otherValue] : y) {
                if (label.compare(otherLabel, Qt::CaseInsensitive) == 0) {
                    found = valuesEqual(value, otherValue);
                    break;
                }
            }
            if (!found) return false;
        }
        return true;
    }
    if (a.isConstant() && b.isConstant()) return a.constantName() == b.constantName();
    // Two objects are equal when they are the same object, or when their kind, name (ignoring
    // case), pid and frontmost all agree. A dictionary is equal only to itself.
    if (a.isObject() && b.isObject()) {
        const auto& x = a.object();
        const auto& y = b.object();
        if (&x == &y) return true;
        return x.kind == y.kind && x.name.compare(y.name, Qt::CaseInsensitive) == 0 &&
               x.pid == y.pid && x.frontmost == y.frontmost &&
               x.kind != ScriptObject::Kind::foundationDictionary;
    }
    // For the remaining kinds the variant index must match. Missing value and null then equal
    // themselves, booleans compare by value, and anything else is unequal.
    return a.data().index() == b.data().index() &&
           (a.isMissing() || a.isNull() || (a.isBoolean() && a.boolean() == b.boolean()));
}

// The left operand decides how values are ordered. Text compares against the right side's text
// form, ignoring case. A number compares against the right side made into a number, exactly when
// both are integers, so 10 < "9" compares 10 with 9 and gives 1. Any other left operand throws.
int compareValues(const ScriptValue& a, const ScriptValue& b) {
    if (a.isText()) {
        return a.text().compare(coerceToText(b), Qt::CaseInsensitive);
    }
    if (a.isNumber()) {
        const ScriptValue right = coerceToNumberValue(b);
        if (a.isInteger() && right.isInteger())
            return a.integer() < right.integer() ? -1 : a.integer() > right.integer() ? 1 : 0;
        const double x = a.real();
        const double y = right.real();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    throw ScriptError(ScriptErrorNumber::cantMakeType,
                      "Can't compare " + a.printed() + " with " + b.printed() + ".");
}

}  // namespace Platform
