/*
 * Converts parameter values written on the command line (NAME=VALUE text) or in a shortcut file
 * (JSON) into IntentValues, and writes values back out as command-line text, display lines or JSON
 * text. A ValueReader is bound to one action and one parameter; fromText and fromJson branch on
 * the parameter's ValueType kind into per-element readers, and entities are resolved through the
 * entity type's query, the action's picker options or their JSON. Every failure goes through fail,
 * which throws UsageError with the step or action and the parameter name as prefix.
 * readParameterArguments makes one reader per argument and merges repeated list arguments through
 * joined, which enforces maxListItems.
 */
#include "Shortcuts/ValueForms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "Platform/Files/ReadFile.h"
#include "Platform/Intents/EntityType.h"
#include "Platform/Terminal/VisibleText.h"

namespace Platform::Shortcuts {

namespace {

// A single value given for a list parameter stands for a list of one.
IntentValue asList(IntentValue value) {
    // A value that already holds a list is returned unchanged, so wrapping never nests: a JSON
    // array read for a list parameter stays one list rather than becoming a list containing a
    // list.
    if (value.list()) return value;
    return IntentValue::List{std::move(value)};
}

// "a Basket", "an InteractionTarget".
QString withArticle(const QString& name) {
    // Only the first character, upper-cased, is checked against the five vowel letters, so "item"
    // and "Item" both get "an". An empty name gets "a ".
    const bool vowel = !name.isEmpty() && QStringLiteral("AEIOU").contains(name[0].toUpper());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + name;
}

bool looksLikeJson(const QString& text, QChar opening) {
    // Only leading whitespace is skipped and only the first character is checked. A text such as
    // "[draft" still goes to the parser and fails there.
    return text.trimmed().startsWith(opening);
}

// An object or array; UsageError naming what was read, with the parser's reason.
QJsonValue parseJson(const QByteArray& json, const QString& what) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The reported offset is the parser's position in the UTF-8 byte input, not a character index.
    if (error.error != QJsonParseError::NoError)
        throw UsageError{QStringLiteral("%1 is not valid JSON: %2 at offset %3")
                             .arg(what, error.errorString())
                             .arg(error.offset)};
    // An array comes back as an array; anything else is returned as the document's object.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Strict JSON readers refuse an escaped lone surrogate, so it is written as U+FFFD.
QString withoutLoneSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Rebuilds arrays and objects recursively so every nested string is cleaned, object keys included.
QJsonValue withoutLoneSurrogates(const QJsonValue& value) {
    if (value.isString()) return withoutLoneSurrogates(value.toString());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(withoutLoneSurrogates(element));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject original = value.toObject();
        for (auto it = original.begin(); it != original.end(); ++it)
            object.insert(withoutLoneSurrogates(it.key()), withoutLoneSurrogates(it.value()));
        return object;
    }
    // Numbers, Booleans, null and undefined pass through unchanged.
    return value;
}

}  // namespace

QJsonValue readJsonFile(const QString& path) {
    // The size cap is passed to the reader. A read failure's message becomes the UsageError as it
    // is, and the path names the file in parse errors.
    const auto contents = readRegularFile(path, maxInputFileBytes);
    if (!contents) throw UsageError{contents.error().message()};
    return parseJson(*contents, path);
}

// Every message has the form `WHERE: parameter "NAME": PROBLEM`, where WHERE was fixed in the
// constructor. Being [[noreturn]], callers may fall out of a switch case or an if after calling
// it.
void ValueReader::fail(const QString& problem) const {
    throw UsageError{
        QStringLiteral("%1: parameter \"%2\": %3").arg(where_, parameter_.name, problem)};
}

std::optional<QJsonValue> ValueReader::jsonFromText(const QString& text, QChar opening) const {
    // The '@' check is made on the untrimmed text, while the bracket check skips leading
    // whitespace. For "@values.json" the path is "values.json". Any other text gives none, and the
    // caller reads it in its plain form.
    if (!text.startsWith('@') && !looksLikeJson(text, opening)) return std::nullopt;
    try {
        // Inline JSON starts with its opening bracket, so it parses as a file's would.
        return text.startsWith('@') ? readJsonFile(text.mid(1))
                                    : parseJson(text.toUtf8(), QStringLiteral("the value"));
    } catch (const UsageError& error) {
        // Rethrowing through fail adds the where and parameter prefix to the reader's or parser's
        // message, for example `act: parameter "items": the value is not valid JSON: ...`.
        fail(error.message);
    }
}

IntentValue ValueReader::fromText(const QString& text) const {
    const ValueType& type = *parameter_.type;
    if (type.kind == ValueType::Kind::list) {
        // JSON read here goes through fromJson with no step results, so a {"result": N} reference
        // on the command line always fails as "does not name an earlier step".
        if (const auto json = jsonFromText(text, '[')) return asList(fromJson(*json, {}));
        // Any other text is one element of the element type, wrapped as a list of one.
        return asList(elementFromText(text, *type.element));
    }
    return elementFromText(text, type);
}

IntentValue ValueReader::elementFromText(const QString& text, const ValueType& type) const {
    switch (type.kind) {
        case ValueType::Kind::text:
            return text;
        case ValueType::Kind::boolean:
            // Only the exact lowercase words are accepted: "True" or "1" fails.
            if (text == "true") return true;
            if (text == "false") return false;
            fail(QStringLiteral("\"%1\" is not true or false").arg(text));
        case ValueType::Kind::integer: {
            bool ok = false;
            const qlonglong number = text.toLongLong(&ok);
            // Text outside the qint64 range, such as 9223372036854775808, also leaves ok false and
            // is reported as not an integer.
            if (!ok) fail(QStringLiteral("\"%1\" is not an integer").arg(text));
            return qint64(number);
        }
        case ValueType::Kind::enumeration: {
            // The text must equal a raw value exactly. The error lists all raw values in the
            // enumeration's order, for example `"big" is not one of small, medium`.
            if (!type.enumType->caseForRawValue(text)) {
                QStringList raw;
                for (const auto& c : type.enumType->cases()) raw << c.rawValue;
                fail(QStringLiteral("\"%1\" is not one of %2").arg(text, raw.join(", ")));
            }
            return EnumValue{type.enumType, text};
        }
        case ValueType::Kind::entity:
            // A text starting with '{' or '@' is read as the entity's JSON; anything else is taken
            // as an identifier.
            if (const auto json = jsonFromText(text, '{')) return entityFromJson(*json, type);
            return entityByIdentifier(text, type);
        // A list element type that is itself a list ends up here, so lists of lists are refused.
        case ValueType::Kind::list:
            break;
    }
    fail(QStringLiteral("a list is not allowed here"));
}

IntentValue ValueReader::entityByIdentifier(const QString& identifier,
                                            const ValueType& type) const {
    const EntityType& entityType = *type.entityType;
    // Lookup order: the entity type's query first, then the picker items' titles, then an error.
    if (entityType.hasQuery()) {
        const auto found = entityType.entitiesFor({identifier});
        // When the query returns several entities, only the first is used.
        if (!found.empty()) return found.front();
    }
    // A picker item's title names an entity too (a named key by its name).
    if (auto options = action_.options(parameter_.name)) {
        // Sections and items are searched in order, and the first item whose title matches exactly
        // and whose value is an entity wins. Items with other values are skipped even if their
        // title matches.
        for (const auto& section : options->sections)
            for (const auto& item : section.items)
                if (item.title == identifier && item.value.entity()) return item.value;
    }
    // A transient entity type can only be given as JSON, so its error asks for that instead of
    // reporting a missing identifier.
    if (entityType.isTransient())
        fail(QStringLiteral("expected the JSON of %1 (inline or @file)")
                 .arg(withArticle(entityType.name())));
    fail(QStringLiteral("no %1 with identifier \"%2\"").arg(entityType.name(), identifier));
}

IntentValue ValueReader::entityFromJson(const QJsonValue& json, const ValueType& type) const {
    // A JSON array or scalar is refused before conversion. A string never reaches this point,
    // because callers route strings through the text readers.
    if (!json.isObject())
        fail(QStringLiteral("expected the JSON of %1").arg(withArticle(type.name())));
    auto value = valueFromJson(json, type);
    if (!value) fail(value.error());
    // An entity that is not transient is stored as its identifier and looked up again.
    if (type.entityType->hasQuery()) return entityByIdentifier(value->entity()->identifier(), type);
    return *value;
}

IntentValue ValueReader::fromJson(const QJsonValue& json, const StepResults& results) const {
    const ValueType& type = *parameter_.type;
    // A string is read in the command-line form against the whole parameter, so for a list
    // parameter "@list.json" or a single text element both work.
    if (json.isString()) return fromText(json.toString());
    if (type.kind == ValueType::Kind::list && json.isArray()) {
        IntentValue::List list;
        // A reference to a whole list result adds its elements.
        for (const QJsonValue& element : json.toArray()) {
            // Each array element is read as one element. A reference to a whole list result is
            // spread by asList, so [{"result": 0}, "a"] with a three-item step 0 result gives four
            // elements.
            const IntentValue more = asList(elementFromJson(element, *type.element, results));
            list = joined(std::move(list), *more.list());
        }
        return list;
    }
    // Non-array JSON for a list parameter is read against the element type.
    return elementFromJson(json, type.kind == ValueType::Kind::list ? *type.element : type,
                           results);
}

IntentValue::List ValueReader::joined(IntentValue::List list, const IntentValue::List& more) const {
    // The sum is widened to qint64 before comparing: 9,999 + 1 = 10,000 items is allowed, while
    // 9,999 + 2 fails.
    if (qint64(list.size() + more.size()) > maxListItems)
        fail(QStringLiteral("more than %1 items in one list").arg(maxListItems));
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

IntentValue ValueReader::elementFromJson(const QJsonValue& json, const ValueType& type,
                                         const StepResults& results) const {
    // References are checked before everything else, so an object with a "result" key is never
    // read as an entity.
    if (json.isObject() && json.toObject().contains("result")) {
        const QJsonObject reference = json.toObject();
        const QJsonValue index = reference.value("result");
        // The index must be a JSON number whose double and integer readings agree, and it must lie
        // in [0, results.size()). With two earlier results, 1.5, -1 and 2 all fail.
        if (!index.isDouble() || index.toDouble() != double(index.toInteger()) ||
            index.toInteger() < 0 || index.toInteger() >= qint64(results.size()))
            fail(QStringLiteral("{\"result\": %1} does not name an earlier step")
                     .arg(jsonText(index)));
        const IntentValue& result = results[std::size_t(index.toInteger())];
        // Without "item", the whole result is returned whatever its type.
        if (!reference.contains("item")) return result;
        const QJsonValue item = reference.value("item");
        const IntentValue::List* list = result.list();
        if (!list)
            fail(QStringLiteral("the result of step %1 is not a list").arg(index.toInteger()));
        // The same integral and in-range rule applies to the item: {"result": 0, "item": 2} yields
        // the third element of step 0's list.
        if (!item.isDouble() || item.toDouble() != double(item.toInteger()) ||
            item.toInteger() < 0 || item.toInteger() >= qint64(list->size()))
            fail(QStringLiteral("the result of step %1 has no item %2")
                     .arg(index.toInteger())
                     .arg(jsonText(item)));
        return (*list)[std::size_t(item.toInteger())];
    }
    // Strings inside arrays are read in the command-line form, so "@file.json" and enumeration raw
    // values work per element.
    if (json.isString()) return elementFromText(json.toString(), type);
    if (type.kind == ValueType::Kind::entity) return entityFromJson(json, type);
    // Numbers, Booleans and other JSON go through valueFromJson, and its error text becomes the
    // problem passed to fail.
    auto value = valueFromJson(json, type);
    if (!value) fail(value.error());
    return *value;
}

ParameterValues readParameterArguments(const IntentDefinition& action,
                                       const QStringList& arguments) {
    ParameterValues values;
    for (const QString& argument : arguments) {
        const qsizetype equals = argument.indexOf('=');
        // indexOf returns -1 when there is no '=', and 0 when the name is empty ("=x"); both are
        // refused. Only the first '=' splits, so "q=a=b" gives the value "a=b".
        if (equals <= 0)
            throw UsageError{QStringLiteral("expected NAME=VALUE, got \"%1\"").arg(argument)};
        const QString name = argument.left(equals);
        const ParameterInfo* parameter = action.parameter(name);
        if (!parameter)
            throw UsageError{
                QStringLiteral("%1 has no parameter \"%2\"").arg(action.identifier(), name)};
        const IntentValue value =
            ValueReader(action, *parameter).fromText(argument.mid(equals + 1));
        const auto existing = values.find(name);
        if (existing == values.end()) {
            values[name] = value;
        } else if (parameter->type->kind == ValueType::Kind::list) {
            // For a list parameter, fromText always returns a list, so both list() pointers here
            // are non-null. For example, tags=a and tags=["b","c"] merge into [a, b, c], checked
            // against maxListItems.
            existing->second =
                ValueReader(action, *parameter).joined(*existing->second.list(), *value.list());
        } else {
            throw UsageError{QStringLiteral("%1: parameter \"%2\" is given more than once")
                                 .arg(action.identifier(), name)};
        }
    }
    return values;
}

QString commandLineText(const IntentValue& value) {
    // Texts are wrapped in double quotes, while enumeration raw values and entity identifiers stay
    // bare. Lists recurse, so a list of two texts prints as ["a", "b"].
    if (const QString* text = value.text()) return '"' + *text + '"';
    if (const EnumValue* enumValue = value.enumeration()) return enumValue->rawValue;
    if (const AnyEntity* entity = value.entity()) return entity->identifier();
    if (const IntentValue::List* list = value.list()) {
        QStringList parts;
        for (const IntentValue& element : *list) parts << commandLineText(element);
        return '[' + parts.join(", ") + ']';
    }
    // Values of any other kind fall back to their display text.
    return displayText(value);
}

QStringList displayLines(const IntentValue& value) {
    // No value gives no lines at all, not one empty line.
    if (value.isNone()) return {};
    if (const IntentValue::List* list = value.list()) {
        QStringList lines;
        // Each element becomes exactly one line, with its control characters shown by visibleText.
        for (const IntentValue& element : *list) lines << visibleText(displayText(element));
        return lines;
    }
    return {visibleText(displayText(value))};
}

QString jsonText(const QJsonValue& original) {
    // Lone surrogates are replaced before serialising, so the output stays readable by strict JSON
    // parsers.
    const QJsonValue value = withoutLoneSurrogates(original);
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented))
            .trimmed();
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented))
            .trimmed();
    // A QJsonDocument holds only an array or an object, so a scalar is wrapped in a one-element
    // array, written compactly, and the brackets are stripped: 3 becomes "[3]" and then "3".
    const QString wrapped =
        QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return wrapped.mid(1).chopped(1);
}

}  // namespace Platform::Shortcuts
