#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/Intents/IntentDefinition.h"

namespace Platform::Shortcuts {

// A usage error: bad arguments, an unreadable file, a value of the wrong form. The host
// prints the message and exits with status 2.
struct UsageError {
    QString message;
};

// A stop was requested (the user interrupted the program): no further action starts, what
// ran is saved, and nothing more is printed.
struct Interrupted {};

// The results of the steps that ran so far, for {"result": N} references.
using StepResults = std::vector<IntentValue>;

// Turns the written forms of values into IntentValues for one parameter of an action.
class ValueReader {
public:
    // Errors name `where` (the action's identifier when empty; a shortcut's step).
    ValueReader(const IntentDefinition& action, const ParameterInfo& parameter,
                const QString& where = {})
        : action_(action),
          parameter_(parameter),
          where_(where.isEmpty() ? action.identifier() : where) {}

    // The command line's form: texts as given; true/false; integers; enumerations by raw
    // value; entities by identifier (through the entity's query, the first one found), by a
    // picker item's title, or as JSON (inline or @file); lists as a JSON array. For a list
    // parameter a plain text is one element.
    IntentValue fromText(const QString& text) const;

    // A shortcut file's form: {"result": N} or {"result": N, "item": K} for an earlier step's
    // result, a JSON array for a list (its elements in any form), a string in the command
    // line's form, or a Boolean, number or entity object.
    IntentValue fromJson(const QJsonValue& json, const StepResults& results) const;

    // The two lists one after the other; an error past maxListItems.
    IntentValue::List joined(IntentValue::List list, const IntentValue::List& more) const;

private:
    // The JSON of an @FILE value or of inline JSON starting with opening; none for other
    // texts. Errors name the parameter.
    std::optional<QJsonValue> jsonFromText(const QString& text, QChar opening) const;
    IntentValue elementFromText(const QString& text, const ValueType& type) const;
    IntentValue elementFromJson(const QJsonValue& json, const ValueType& type,
                                const StepResults& results) const;
    IntentValue entityFromJson(const QJsonValue& json, const ValueType& type) const;
    IntentValue entityByIdentifier(const QString& identifier, const ValueType& type) const;
    [[noreturn]] void fail(const QString& problem) const;

    const IntentDefinition& action_;
    const ParameterInfo& parameter_;
    QString where_;
};

// The most items one list value holds, however it is written or put together.
constexpr qint64 maxListItems = 10000;

// The largest shortcut file or @FILE value read.
constexpr qint64 maxInputFileBytes = 16 * 1024 * 1024;

// Reads a JSON document from a regular file of at most maxInputFileBytes; UsageError naming
// the file when it can't be read or parsed.
QJsonValue readJsonFile(const QString& path);

// Parses NAME=VALUE arguments for an action; a list parameter may be given more than once.
// UsageError for an unknown name, a repeated single value or a value of the wrong form.
ParameterValues readParameterArguments(const IntentDefinition& action,
                                       const QStringList& arguments);

// A value as the command line writes it: an enumeration's raw value, an entity's identifier,
// a text in double quotes, true/false, an integer; a list in brackets.
QString commandLineText(const IntentValue& value);

// The display lines of a result: one per list element, nothing for no value; control
// characters are shown as escapes (visibleText), so each element stays on one line.
QStringList displayLines(const IntentValue& value);

// JSON text: objects and arrays indented, other values as they are; a lone surrogate in a text
// is written as U+FFFD.
QString jsonText(const QJsonValue& value);

}  // namespace Platform::Shortcuts
