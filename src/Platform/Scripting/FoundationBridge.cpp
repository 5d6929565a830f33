/*
 * Emulates a few Foundation classes for scripts: currentApplicationProperty hands out class
 * objects for NSJSONSerialization, NSString and NSMutableDictionary, and send routes each message
 * by the receiver's object kind and exact selector text. Class messages go to sendToClass, which
 * makes JSON data, string objects or dictionaries, while messages to string and dictionary
 * instances are handled in send itself. JsonWriter turns a ScriptValue tree into JSON text under
 * option bits. Selectors not handled and failures throw a ScriptError.
 */
#include "Platform/Scripting/FoundationBridge.h"

#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "Platform/Scripting/ScriptCoercion.h"
#include "Platform/Scripting/ScriptError.h"

namespace Platform::FoundationBridge {

namespace {

constexpr int foundationException = ScriptErrorNumber::foundationException;
// The value both returned for NSUTF8StringEncoding and required as the encoding argument of
// initWithData:encoding:.
constexpr int utf8Encoding = 4;

// Option bits as passed in the options argument; they combine, so 3 writes pretty-printed output
// with sorted keys.
constexpr int prettyPrinted = 1;
constexpr int sortedKeys = 2;
constexpr int fragmentsAllowed = 4;
constexpr int withoutEscapingSlashes = 8;

// Matched case-insensitively by currentApplicationProperty, but the class object stores this
// spelling, which sendToClass then compares exactly.
const QStringList& classNames() {
    static const QStringList names{"NSJSONSerialization", "NSString", "NSMutableDictionary"};
    return names;
}

[[noreturn]] void notUnderstood(const ScriptValue& receiver, const QString& selector) {
    throw ScriptError(ScriptErrorNumber::messageNotUnderstood,
                      receiver.printed() + " doesn't understand the \"" + selector + "\" message.");
}

[[noreturn]] void writeFailure(const QString& reason) {
    throw ScriptError(foundationException,
                      "*** +[NSJSONSerialization dataWithJSONObject:options:error:]: " + reason);
}

class JsonWriter {
public:
    explicit JsonWriter(int options) : options_(options) {}

    // Without fragmentsAllowed the top level must be a list, record or dictionary object: text "a"
    // with options 0 throws, with options 4 gives "a" in quotes.
    QString write(const ScriptValue& value) {
        if (!(options_ & fragmentsAllowed) && !isContainer(value))
            writeFailure("Invalid top-level type in JSON write");
        QString out;
        append(out, value, 0);
        return out;
    }

private:
    static bool isContainer(const ScriptValue& value) {
        return value.isList() || value.isRecord() ||
               (value.isObject() &&
                value.object().kind == ScriptObject::Kind::foundationDictionary);
    }

    // Options 0 adds nothing, giving {"a":1}; options 1 puts each item on its own line indented
    // two spaces per level, giving {, a line break, two spaces, "a" : 1, a line break and }.
    void newline(QString& out, int level) const {
        if (!(options_ & prettyPrinted)) return;
        out += '\n';
        out += QString(level * 2, ' ');
    }

    void appendString(QString& out, const QString& text) const {
        out += '"';
        for (const QChar c : text) {
            switch (c.unicode()) {
                case u'"':
                    out += "\\\"";
                    break;
                case u'\\':
                    out += "\\\\";
                    break;
                case u'/':
                    out += (options_ & withoutEscapingSlashes) ? "/" : "\\/";
                    break;
                case u'\n':
                    out += "\\n";
                    break;
                case u'\r':
                    out += "\\r";
                    break;
                case u'\t':
                    out += "\\t";
                    break;
                case u'\b':
                    out += "\\b";
                    break;
                case u'\f':
                    out += "\\f";
                    break;
                default:
                    if (c.unicode() < 0x20)
                        out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar('0'));
                    else
                        out += c;
            }
        }
        out += '"';
    }

    // Takes the fields by value so sorting never reorders the caller's record or dictionary. Keys
    // sort by QString's code-unit order, so "B" comes before "a", and the stable sort keeps
    // duplicate labels in their original order.
    void appendObject(QString& out, ScriptFields fields, int level) const {
        if (options_ & sortedKeys)
            std::stable_sort(fields.begin(), fields.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        if (fields.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [label, value] : fields) {
            if (!first) out += ',';
            first = false;
            newline(out, level + 1);
            appendString(out, label);
            out += (options_ & prettyPrinted) ? " : " : ":";
            append(out, value, level + 1);
        }
        newline(out, level);
        out += '}';
    }

    // Integers print in decimal and reals in shortest form, with NaN or infinity throwing since
    // JSON has no literal for them. A missing value writes null, and an NSString object counts
    // only once it holds text, so one made by alloc alone falls to the final failure.
    void append(QString& out, const ScriptValue& value, int level) const {
        if (value.isText()) {
            appendString(out, value.text());
        } else if (value.isBoolean()) {
            out += value.boolean() ? "true" : "false";
        } else if (value.isInteger()) {
            out += QString::number(value.integer());
        } else if (value.isReal()) {
            const double number = value.real();
            if (std::isnan(number)) writeFailure("Invalid number value (NaN) in JSON write");
            if (std::isinf(number)) writeFailure("Invalid number value (infinite) in JSON write");
            out += QString::number(number, 'g', QLocale::FloatingPointShortest);
        } else if (value.isMissing()) {
            out += "null";
        } else if (value.isList()) {
            const auto& items = value.list();
            if (items.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i) out += ',';
                newline(out, level + 1);
                append(out, items[i], level + 1);
            }
            newline(out, level);
            out += ']';
        } else if (value.isRecord()) {
            appendObject(out, value.record(), level);
        } else if (value.isObject() &&
                   value.object().kind == ScriptObject::Kind::foundationDictionary) {
            appendObject(out, *value.object().dictionary, level);
        } else if (value.isObject() &&
                   value.object().kind == ScriptObject::Kind::foundationString &&
                   value.object().string) {
            appendString(out, *value.object().string);
        } else {
            writeFailure("Invalid type in JSON write (" + value.className() + ")");
        }
    }

    int options_;
};

// The receiver must be a dictionary object holding fields; send calls this only after matching the
// dictionary kind, and newDictionary always fills the pointer.
ScriptFields& dictionaryOf(const ScriptValue& receiver) {
    return *receiver.object().dictionary;
}

// The source fields go through deepCopy before being stored in a new ScriptFields; a missing value
// gives an empty dictionary and anything else throws.
ScriptValue newDictionary(const ScriptValue& from) {
    auto dictionary = makeScriptObject(ScriptObject::Kind::foundationDictionary);
    if (from.isRecord())
        dictionary->dictionary =
            std::make_shared<ScriptFields>(ScriptValue(from.record()).deepCopy().record());
    else if (from.isObject() && from.object().kind == ScriptObject::Kind::foundationDictionary)
        dictionary->dictionary = std::make_shared<ScriptFields>(
            ScriptValue(*from.object().dictionary).deepCopy().record());
    else if (from.isMissing())
        dictionary->dictionary = std::make_shared<ScriptFields>();
    else
        throw ScriptError(foundationException,
                          "*** -[NSDictionary initWithDictionary:copyItems:]: dictionary argument "
                          "is not an NSDictionary");
    return ScriptValue(dictionary);
}

ScriptValue newString(const QString& text) {
    auto string = makeScriptObject(ScriptObject::Kind::foundationString);
    string->string = text;
    return ScriptValue(string);
}

// Accepts an NSString object that holds text or a plain text value; anything else, including an
// NSString made by alloc alone, goes to throwCantMake.
QString textArgument(const ScriptValue& value) {
    if (value.isObject() && value.object().kind == ScriptObject::Kind::foundationString &&
        value.object().string)
        return *value.object().string;
    if (value.isText()) return value.text();
    throwCantMake(value, "text");
}

// Arguments are read by position with at(), so too few throw std::out_of_range. The JSON call
// coerces the options argument to an integer, ignores the error argument and returns a data object
// with the UTF-8 bytes; alloc returns an NSString without text, the only kind
// initWithData:encoding: accepts.
ScriptValue sendToClass(const ScriptValue& receiver, const QString& selector,
                        const std::vector<ScriptValue>& arguments) {
    const QString& name = receiver.object().name;
    if (name == "NSJSONSerialization" && selector == "dataWithJSONObject:options:error:") {
        const int options = int(coerceToInteger(arguments.at(1)));
        auto data = makeScriptObject(ScriptObject::Kind::foundationData);
        data->data = JsonWriter(options).write(arguments.at(0)).toUtf8();
        return ScriptValue(data);
    }
    if (name == "NSString" && selector == "alloc")
        return ScriptValue(makeScriptObject(ScriptObject::Kind::foundationString));
    if (name == "NSString" && selector == "stringWithString:")
        return newString(textArgument(arguments.at(0)));
    if (name == "NSMutableDictionary" && selector == "dictionaryWithDictionary:")
        return newDictionary(arguments.at(0));
    if (name == "NSMutableDictionary" && selector == "dictionary")
        return newDictionary(ScriptValue::missing());
    notUnderstood(receiver, selector);
}

}  // namespace

// Each match builds a new class object named with the stored spelling, so "nsstring" gives a class
// called NSString; NSUTF8StringEncoding gives the integer utf8Encoding, and any other name gives
// nothing.
std::optional<ScriptValue> currentApplicationProperty(const QString& name) {
    for (const QString& className : classNames()) {
        if (className.compare(name, Qt::CaseInsensitive) == 0) {
            auto cls = makeScriptObject(ScriptObject::Kind::foundationClass);
            cls->name = className;
            return ScriptValue(cls);
        }
    }
    if (name.compare("NSUTF8StringEncoding", Qt::CaseInsensitive) == 0)
        return ScriptValue(utf8Encoding);
    return std::nullopt;
}

QByteArray jsonData(const ScriptValue& value, int options) {
    return JsonWriter(options).write(value).toUtf8();
}

// Anything that is not an object, and any kind or selector not matched below, ends in
// notUnderstood.
ScriptValue send(const ScriptValue& receiver, const QString& selector,
                 const std::vector<ScriptValue>& arguments) {
    if (!receiver.isObject()) notUnderstood(receiver, selector);
    const ScriptObject& target = receiver.object();
    switch (target.kind) {
        case ScriptObject::Kind::foundationClass:
            return sendToClass(receiver, selector, arguments);
        case ScriptObject::Kind::foundationString:
            // Returns a new string object rather than changing the receiver. The data argument
            // must be a data object; an encoding other than utf8Encoding gives the missing value,
            // and so do bytes that are not valid UTF-8, which the stateless decoder reports
            // through hasError.
            if (selector == "initWithData:encoding:" && !target.string) {
                const ScriptValue& data = arguments.at(0);
                if (!data.isObject() || data.object().kind != ScriptObject::Kind::foundationData)
                    notUnderstood(data, "bytes");
                if (coerceToInteger(arguments.at(1)) != utf8Encoding) return ScriptValue::missing();
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                const QString text = decoder.decode(data.object().data);
                if (decoder.hasError()) return ScriptValue::missing();
                return newString(text);
            }
            // An empty separator gives a one-item list of the whole string; otherwise empty pieces
            // are kept, so "a,,b" split by "," gives "a", "" and "b", as plain text values rather
            // than NSString objects.
            if (selector == "componentsSeparatedByString:" && target.string) {
                const QString separator = textArgument(arguments.at(0));
                ScriptList parts;
                if (separator.isEmpty()) {
                    parts.push_back(ScriptValue(*target.string));
                } else {
                    for (const QString& part : target.string->split(separator))
                        parts.push_back(ScriptValue(part));
                }
                return ScriptValue(std::move(parts));
            }
            break;
        case ScriptObject::Kind::foundationDictionary:
            if (selector == "allKeys") {
                ScriptList keys;
                for (const auto& field : dictionaryOf(receiver))
                    keys.push_back(ScriptValue(field.first));
                return ScriptValue(std::move(keys));
            }
            // Exact, case-sensitive key comparison; an absent key gives the missing value rather
            // than an error.
            if (selector == "objectForKey:") {
                const QString key = textArgument(arguments.at(0));
                for (const auto& [label, value] : dictionaryOf(receiver))
                    if (label == key) return value;
                return ScriptValue::missing();
            }
            // The value comes first and the key second. An existing key is replaced in place and a
            // new one appended, and the message itself returns the missing value.
            if (selector == "setObject:forKey:") {
                const QString key = textArgument(arguments.at(1));
                // The value sits one level inside the dictionary.
                const ScriptValue value = arguments.at(0).deepCopy(1);
                for (auto& [label, existing] : dictionaryOf(receiver)) {
                    if (label == key) {
                        existing = value;
                        return ScriptValue::missing();
                    }
                }
                dictionaryOf(receiver).emplace_back(key, value);
                return ScriptValue::missing();
            }
            break;
        default:
            break;
    }
    // Also reached when a known selector's condition fails, such as componentsSeparatedByString:
    // on an NSString made by alloc alone.
    notUnderstood(receiver, selector);
}

}  // namespace Platform::FoundationBridge
