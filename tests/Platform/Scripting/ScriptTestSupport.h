#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <optional>
#include <ostream>

#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptInterpreter.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace ScriptTest {

// Runs a handler of a script (by default the statements at its top level) and returns its
// result, missing value when it returned none.
inline Platform::ScriptValue run(const QString& source, const QString& handler = "run",
                                 const Platform::ScriptList& arguments = {},
                                 Platform::ScriptLimits limits = {}, std::stop_token stop = {}) {
    Platform::ScriptInterpreter interpreter(limits, stop);
    interpreter.load(source);
    return interpreter.call(handler, arguments).value_or(Platform::ScriptValue::missing());
}

// The error that loading or running the script ends with; nothing when it succeeds.
inline std::optional<Platform::ScriptError> errorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const Platform::ScriptError& error) {
        return error;
    }
    return std::nullopt;
}

inline std::optional<Platform::ScriptError> runError(const QString& source,
                                                     Platform::ScriptLimits limits = {}) {
    return errorOf([&] { run(source, "run", {}, limits); });
}

}  // namespace ScriptTest
