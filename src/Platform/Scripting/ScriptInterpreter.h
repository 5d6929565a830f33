#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>

#include "Platform/Scripting/ScriptValue.h"

namespace Platform {

// Bounds that keep runaway scripts from exhausting the machine: past them the script ends
// with an error instead.
struct ScriptLimits {
    // Levels of nesting in the source (-2740): blocks, parentheses, lists, records, arguments,
    // "not", signs, elements and "of". The parser and its evaluation recurse once per level.
    static constexpr int maxNesting = 100;
    // Depth of one expression's tree, operators in a row included (-2740).
    static constexpr int maxExpressionDepth = 400;

    int maxCallDepth = 150;             // nested handler calls (-2706)
    int maxEvaluationDepth = 2000;      // nested statements and expressions at run time (-2706)
    std::int64_t maxSteps = 5'000'000;  // loop iterations, calls and copied items (-2700)
    // More steps for every character of a text and every item of a list or record in the
    // arguments of call(), so a script that loops over its input (a typing loop takes one step
    // per character) ends because of what it was given, never because the input is long.
    std::int64_t stepsPerArgumentItem = 8;
    qsizetype maxTextLength = 16 * 1024 * 1024;  // UTF-16 code units of a text made (-108)
    qsizetype maxListLength = 1024 * 1024;       // items of one list (-108)
    int maxValueNesting = maxNesting;            // lists and records inside others (-2706)
};

class ScriptEvaluator;

// The interpreter of the script subset (docs/script-subset.md). load() parses the script and
// sets its properties; call() runs one handler. Errors are thrown as ScriptError. One
// interpreter runs one script on one thread; System Events state (permission asked, held
// modifier keys) lasts for the interpreter's life.
class ScriptInterpreter {
public:
    explicit ScriptInterpreter(ScriptLimits limits = {}, std::stop_token stop = {});
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    void load(const QString& source);
    bool hasHandler(const QString& name) const;
    // The handler's result; nothing when it ended without returning a value.
    std::optional<ScriptValue> call(const QString& handler, const ScriptList& arguments);

private:
    struct Loaded;
    ScriptLimits limits_;
    std::stop_token stop_;
    std::unique_ptr<Loaded> loaded_;
};

}  // namespace Platform
