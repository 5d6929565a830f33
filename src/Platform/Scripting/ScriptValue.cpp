/*
 * Gives script values their class names and printed text, copies nested lists, records and bridged
 * dictionaries under a nesting bound, and converts values to and from Apple event descriptors.
 * printed() recurses through list and record items and passes objects to printedObject, which
 * prints a bridged dictionary by wrapping its fields in a record value. deepCopy passes a level
 * down through the recursion, so each copied list or record stores how deep it sits, and it throws
 * once that depth reaches ScriptLimits::maxNesting. descriptorFromValue and valueFromDescriptor
 * recurse item by item, so a list of records becomes a list descriptor of record descriptors and
 * back.
 */
#include "Platform/Scripting/ScriptValue.h"

#include <QStringList>
#include <limits>

#include "Platform/Scripting/ScriptCoercion.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptInterpreter.h"

namespace Platform {

namespace {

// Only double quotes and backslashes are escaped, each with a backslash, and the result is wrapped
// in quotes: a"b\c becomes "a\"b\\c". Other characters, newlines included, pass through unchanged.
QString quotedText(const QString& text) {
    QString out = "\"";
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + "\"";
}

// A process is written by the first identity it has, in this order: frontmost, then pid, then
// name, so a process carrying both a pid and a name prints as process id N.
QString printedObject(const ScriptObject& object) {
    switch (object.kind) {
        case ScriptObject::Kind::currentApplication:
            return "current application";
        case ScriptObject::Kind::application:
            return "application " + quotedText(object.name);
        case ScriptObject::Kind::process:
            if (object.frontmost) return "process (frontmost application)";
            if (object.pid) return "process id " + QString::number(*object.pid);
            return "process " + quotedText(object.name);
        case ScriptObject::Kind::foundationClass:
            return object.name;
        case ScriptObject::Kind::foundationData:
            return "(NSData) " + QString::number(object.data.size()) + " bytes";
        case ScriptObject::Kind::foundationString:
            return "(NSString) " + quotedText(object.string.value_or(QString()));
        case ScriptObject::Kind::foundationDictionary:
            // The dictionary's fields print as a record, e.g. (NSMutableDictionary) {a:1}; this
            // dereferences the dictionary pointer, so a dictionary object needs it set.
            return "(NSMutableDictionary) " + ScriptValue(*object.dictionary).printed();
    }
    // Reached only for a kind value outside the enumerators listed above.
    return "object";
}

}  // namespace

QString ScriptValue::className() const {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // Missing value and null both report class here, though printed() tells them apart. A
            // constant whose name has a space (command down) or is one of the four bare modifier
            // names counts as a constant; any other name, such as text or list, is a class name.
            if constexpr (std::is_same_v<T, Missing> || std::is_same_v<T, Null>)
                return "class";
            else if constexpr (std::is_same_v<T, bool>)
                return "boolean";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return "integer";
            else if constexpr (std::is_same_v<T, double>)
                return "real";
            else if constexpr (std::is_same_v<T, QString>)
                return "text";
            else if constexpr (std::is_same_v<T, Constant>)
                return v.name.contains(' ') || v.name == "command" || v.name == "option" ||
                               v.name == "control" || v.name == "shift"
                           ? "constant"
                           : "class";
            else if constexpr (std::is_same_v<T, List>)
                return "list";
            else if constexpr (std::is_same_v<T, Record>)
                return "record";
            else {
                // The remaining alternative is the shared ScriptObject: both the current
                // application and a named application report application, and a process reports
                // application process.
                switch (v->kind) {
                    case ScriptObject::Kind::currentApplication:
                    case ScriptObject::Kind::application:
                        return "application";
                    case ScriptObject::Kind::process:
                        return "application process";
                    case ScriptObject::Kind::foundationClass:
                        return "class";
                    case ScriptObject::Kind::foundationData:
                        return "NSData";
                    case ScriptObject::Kind::foundationString:
                        return "NSString";
                    case ScriptObject::Kind::foundationDictionary:
                        return "NSMutableDictionary";
                }
                return "class";
            }
        },
        data_);
}

QString ScriptValue::printed() const {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Missing>)
                return "missing value";
            else if constexpr (std::is_same_v<T, Null>)
                return "null";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return formatReal(v);
            else if constexpr (std::is_same_v<T, QString>)
                return quotedText(v);
            else if constexpr (std::is_same_v<T, Constant>)
                return v.name;
            else if constexpr (std::is_same_v<T, List>) {
                // Items print recursively with ", " between them, so {1, "a", {2}} comes back in
                // that form, and an empty list prints {}.
                QStringList parts;
                for (const auto& item : v->items) parts << item.printed();
                return "{" + parts.join(", ") + "}";
            } else if constexpr (std::is_same_v<T, Record>) {
                QStringList parts;
                // Labels are written bare with a colon and no space, e.g. {name:"x", n:1}.
                for (const auto& [label, value] : v->items) parts << label + ":" + value.printed();
                return "{" + parts.join(", ") + "}";
            } else {
                return printedObject(*v);
            }
        },
        data_);
}

// Only the kind is set; every other field keeps its default (empty name, no pid, not frontmost,
// null dictionary) until the caller fills it in.
std::shared_ptr<ScriptObject> makeScriptObject(ScriptObject::Kind kind) {
    auto object = std::make_shared<ScriptObject>();
    object->kind = kind;
    return object;
}

// Only lists and records carry a level; text, numbers and objects, dictionaries included, report
// 0.
int ScriptValue::level() const {
    if (isList()) return std::get<List>(data_)->level;
    if (isRecord()) return std::get<Record>(data_)->level;
    return 0;
}

ScriptValue ScriptValue::deepCopy(int level) const {
    const bool dictionary = isObject() && object().kind == ScriptObject::Kind::foundationDictionary;
    // Non-container values are returned as they are, so a copied list still shares its application
    // and process objects with the original.
    if (!isList() && !isRecord() && !dictionary) return *this;
    // The check runs before any copying: a list copied at level 0 copies its items at 1, theirs at
    // 2, and so on, so nesting that reaches maxNesting throws instead of recursing further.
    if (level >= ScriptLimits::maxNesting)
        throw ScriptError(ScriptErrorNumber::stackOverflow, "Stack overflow.");
    if (dictionary) {
        // A dictionary is copied too, so none can come to hold itself.
        auto copy = makeScriptObject(ScriptObject::Kind::foundationDictionary);
        // The dictionary's fields are wrapped in a temporary record at the same level, copied
        // through the record path below, and the copied fields placed in a new ScriptFields, so
        // the new dictionary shares no list or record with the old one.
        copy->dictionary = std::make_shared<ScriptFields>(
            ScriptValue(*object().dictionary, level).deepCopy(level).record());
        return ScriptValue(copy);
    }
    if (isList()) {
        ScriptList items;
        items.reserve(list().size());
        // Each item is made for the next level, while the copy itself keeps the level it was asked
        // for, which is what level() later reports for it.
        for (const auto& item : list()) items.push_back(item.deepCopy(level + 1));
        return ScriptValue(std::move(items), level);
    }
    ScriptFields fields;
    fields.reserve(record().size());
    for (const auto& [label, value] : record())
        fields.emplace_back(label, value.deepCopy(level + 1));
    return ScriptValue(std::move(fields), level);
}

AppleEventDescriptor descriptorFromValue(const ScriptValue& value) {
    if (value.isMissing()) return AppleEventDescriptor::missingValue();
    if (value.isNull()) return AppleEventDescriptor::null();
    if (value.isBoolean()) return AppleEventDescriptor::boolean(value.boolean());
    if (value.isInteger()) {
        // Integers that fit in 32 bits become int32 descriptors; any other becomes a real, so
        // 3000000000 is sent as 3.0e9.
        const std::int64_t n = value.integer();
        if (n >= std::numeric_limits<std::int32_t>::min() &&
            n <= std::numeric_limits<std::int32_t>::max())
            return AppleEventDescriptor::int32(std::int32_t(n));
        return AppleEventDescriptor::real(double(n));
    }
    if (value.isReal()) return AppleEventDescriptor::real(value.real());
    if (value.isText()) return AppleEventDescriptor::text(value.text());
    if (value.isList()) {
        auto list = AppleEventDescriptor::list();
        for (const auto& item : value.list()) list.insertDescriptor(descriptorFromValue(item), 0);
        return list;
    }
    if (value.isRecord()) {
        auto record = AppleEventDescriptor::record();
        for (const auto& [label, field] : value.record())
            record.setDescriptor(label, descriptorFromValue(field));
        return record;
    }
    // A bridged string with no value set fails this test and ends up as its printed form,
    // (NSString) "".
    if (value.isObject() && value.object().kind == ScriptObject::Kind::foundationString &&
        value.object().string)
        return AppleEventDescriptor::text(*value.object().string);
    // Constants are sent as their bare name as text, e.g. command down.
    if (value.isConstant()) return AppleEventDescriptor::text(value.constantName());
    // Remaining values, such as applications, processes and other bridged objects, are sent as the
    // text printed() gives, e.g. application "X".
    return AppleEventDescriptor::text(value.printed());
}

// Descriptors lacking a value fall back to empty text, false or 0, and every type not listed
// becomes null.
ScriptValue valueFromDescriptor(const AppleEventDescriptor& descriptor) {
    switch (descriptor.descriptorType()) {
        case DescType::unicodeText:
        case DescType::utf8Text:
            return ScriptValue(descriptor.stringValue().value_or(QString()));
        case DescType::boolean:
        case DescType::trueValue:
        case DescType::falseValue:
            return ScriptValue(descriptor.booleanValue().value_or(false));
        case DescType::int32:
            return ScriptValue(std::int64_t(descriptor.int32Value().value_or(0)));
        case DescType::float64:
            return ScriptValue(descriptor.doubleValue().value_or(0));
        case DescType::missingValue:
            return ScriptValue::missing();
        case DescType::list: {
            ScriptList items;
            // Descriptor list items are read from index 1 through numberOfItems, both included.
            for (int i = 1; i <= descriptor.numberOfItems(); ++i)
                items.push_back(valueFromDescriptor(*descriptor.atIndex(i)));
            // Lists and records built here get level 0, as fresh top-level values.
            return ScriptValue(std::move(items));
        }
        case DescType::record: {
            ScriptFields fields;
            for (const auto& [label, field] : descriptor.fields())
                fields.emplace_back(label, valueFromDescriptor(field));
            return ScriptValue(std::move(fields));
        }
        default:
            return ScriptValue::null();
    }
}

}  // namespace Platform
