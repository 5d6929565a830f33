#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "Platform/Scripting/AppleEventDescriptor.h"

namespace Platform {

class ScriptValue;
using ScriptList = std::vector<ScriptValue>;
using ScriptFields = std::vector<std::pair<QString, ScriptValue>>;

// A list or record as values share it, with the number of lists and records it was made to sit
// in (its level). A change inside it copies what it puts there from the next level on, so the
// bound on nesting holds however the list is reached.
template <typename Items>
struct ScriptNested {
    Items items;
    int level = 0;
};

// Things a script can hold that are not plain data: applications and processes (specifiers,
// resolved when used), the current application, and the bridged Foundation classes and objects.
struct ScriptObject {
    enum class Kind {
        currentApplication,
        application,  // by name; System Events is one
        process,      // of System Events: by name, by pid, or the frontmost one
        foundationClass,
        foundationData,
        foundationString,
        foundationDictionary,
    };
    Kind kind = Kind::currentApplication;
    QString name;                              // application, process (by name), class name
    std::optional<pid_t> pid;                  // process by pid
    bool frontmost = false;                    // "frontmost application"
    QByteArray data;                           // foundationData
    std::optional<QString> string;             // foundationString; nothing before init
    std::shared_ptr<ScriptFields> dictionary;  // foundationDictionary
};

std::shared_ptr<ScriptObject> makeScriptObject(ScriptObject::Kind kind);

// A value of the script language. Lists and records are shared when assigned, as in the
// language ("set b to a" makes b the same list); "copy" makes an independent one.
class ScriptValue {
public:
    struct Missing {
        bool operator==(const Missing&) const = default;
    };
    struct Null {
        bool operator==(const Null&) const = default;
    };
    // A class name (text, list, record, ...) or an enumerated constant (command down, ...).
    struct Constant {
        QString name;
        bool operator==(const Constant&) const = default;
    };
    using Data =
        std::variant<Missing, Null, bool, std::int64_t, double, QString, Constant,
                     std::shared_ptr<ScriptNested<ScriptList>>,
                     std::shared_ptr<ScriptNested<ScriptFields>>, std::shared_ptr<ScriptObject>>;

    ScriptValue() : data_(Missing{}) {}
    ScriptValue(bool value) : data_(value) {}
    ScriptValue(int value) : data_(std::int64_t(value)) {}
    ScriptValue(std::int64_t value) : data_(value) {}
    ScriptValue(double value) : data_(value) {}
    ScriptValue(const QString& text) : data_(text) {}
    ScriptValue(const char* text) : data_(QString::fromUtf8(text)) {}
    ScriptValue(ScriptList items, int level = 0)
        : data_(std::make_shared<ScriptNested<ScriptList>>(std::move(items), level)) {}
    ScriptValue(ScriptFields fields, int level = 0)
        : data_(std::make_shared<ScriptNested<ScriptFields>>(std::move(fields), level)) {}
    ScriptValue(std::shared_ptr<ScriptObject> object) : data_(std::move(object)) {}

    static ScriptValue missing() { return ScriptValue(); }
    static ScriptValue null() { return fromData(Null{}); }
    static ScriptValue constant(const QString& name) { return fromData(Constant{name}); }
    static ScriptValue fromData(Data data) {
        ScriptValue v;
        v.data_ = std::move(data);
        return v;
    }

    const Data& data() const { return data_; }

    bool isMissing() const { return std::holds_alternative<Missing>(data_); }
    bool isNull() const { return std::holds_alternative<Null>(data_); }
    bool isBoolean() const { return std::holds_alternative<bool>(data_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(data_); }
    bool isReal() const { return std::holds_alternative<double>(data_); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isText() const { return std::holds_alternative<QString>(data_); }
    bool isConstant() const { return std::holds_alternative<Constant>(data_); }
    bool isList() const { return std::holds_alternative<List>(data_); }
    bool isRecord() const { return std::holds_alternative<Record>(data_); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<ScriptObject>>(data_); }

    bool boolean() const { return std::get<bool>(data_); }
    std::int64_t integer() const { return std::get<std::int64_t>(data_); }
    double real() const { return isInteger() ? double(integer()) : std::get<double>(data_); }
    const QString& text() const { return std::get<QString>(data_); }
    const QString& constantName() const { return std::get<Constant>(data_).name; }
    ScriptList& list() const { return std::get<List>(data_)->items; }
    ScriptFields& record() const { return std::get<Record>(data_)->items; }
    // Of a list or record: the lists and records it was made to sit in; 0 for other values.
    int level() const;
    ScriptObject& object() const { return *std::get<std::shared_ptr<ScriptObject>>(data_); }

    // The language's class of the value: text, integer, real, boolean, list, record, ...
    QString className() const;

    // How the value is written in messages and logs: "abc" quoted, {1, 2}, {a:1}, missing value.
    QString printed() const;

    // An independent copy of lists, records and bridged dictionaries, all the way down, made
    // for the given level; past ScriptLimits::maxNesting levels a stack overflow (-2706).
    ScriptValue deepCopy(int level = 0) const;

private:
    using List = std::shared_ptr<ScriptNested<ScriptList>>;
    using Record = std::shared_ptr<ScriptNested<ScriptFields>>;

    Data data_;
};

// Descriptors and values: a result value becomes a descriptor for the task's completion, the
// event's arguments become values. Values with no descriptor form are written as their text.
AppleEventDescriptor descriptorFromValue(const ScriptValue& value);
ScriptValue valueFromDescriptor(const AppleEventDescriptor& descriptor);

}  // namespace Platform
