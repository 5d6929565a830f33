#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "Platform/Scripting/ScriptValue.h"

// The script's bridge to the three Foundation classes the runner's template uses: the JSON
// serialiser, the string class and the mutable dictionary. Nothing else is reachable.
namespace Platform::FoundationBridge {

// "current application's <name>": a bridged class, or NSUTF8StringEncoding (4). Nothing for
// any other name.
std::optional<ScriptValue> currentApplicationProperty(const QString& name);

// "<receiver>'s <selector>" with its arguments, for example
// "dataWithJSONObject:options:error:" on NSJSONSerialization. Throws ScriptError -1708 for a
// message the receiver does not understand and -10000 when the serialiser refuses a value
// ("Invalid type in JSON write (...)").
ScriptValue send(const ScriptValue& receiver, const QString& selector,
                 const std::vector<ScriptValue>& arguments);

// The JSON text of a value with the serialiser's writing options (1 pretty printed,
// 2 sorted keys, 4 fragments allowed, 8 slashes not escaped).
QByteArray jsonData(const ScriptValue& value, int options);

}  // namespace Platform::FoundationBridge
