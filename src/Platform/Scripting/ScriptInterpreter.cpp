/*
 * Loads a script and runs its handlers under step limits. load() parses the source, builds an
 * evaluator over the parsed tree with this interpreter's limits and stop token, and sets the
 * script's properties; only then does it replace any earlier script. call() refuses to run before
 * a load, then grants the evaluator extra steps sized by its arguments and calls the handler by
 * name. The parsed script and its evaluator live together in Loaded, and the evaluator, declared
 * after the script, is destroyed before the tree it reads.
 */
#include "Platform/Scripting/ScriptInterpreter.h"

#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptEvaluator.h"
#include "Platform/Scripting/ScriptParser.h"

namespace Platform {

namespace {

// Characters of texts and items of lists and records, all the way down.
std::int64_t argumentItems(const ScriptValue& value) {
    if (value.isText()) return value.text().size();
    // A list or record item counts one plus its own contents: {"ab", {1}} gives (1+2) + (1+(1+0))
    // = 5, a number adding nothing.
    std::int64_t items = 0;
    if (value.isList())
        for (const ScriptValue& item : value.list()) items += 1 + argumentItems(item);
    if (value.isRecord())
        for (const auto& field : value.record()) items += 1 + argumentItems(field.second);
    return items;
}

}  // namespace

struct ScriptInterpreter::Loaded {
    Syntax::Script script;
    std::unique_ptr<ScriptEvaluator> evaluator;
};

ScriptInterpreter::ScriptInterpreter(ScriptLimits limits, std::stop_token stop)
    : limits_(limits), stop_(std::move(stop)) {}

ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::load(const QString& source) {
    // The new script is built completely before loaded_ is replaced, so a parse or initialisation
    // error thrown here leaves the previously loaded script in place.
    auto loaded = std::make_unique<Loaded>();
    loaded->script = parseScript(source);
    loaded->evaluator = std::make_unique<ScriptEvaluator>(loaded->script, limits_, stop_);
    loaded->evaluator->initializeProperties();
    loaded_ = std::move(loaded);
}

bool ScriptInterpreter::hasHandler(const QString& name) const {
    // Handler keys are stored lower-case, so this lookup ignores case.
    return loaded_ && loaded_->script.handlers.count(name.toLower()) > 0;
}

std::optional<ScriptValue> ScriptInterpreter::call(const QString& handler,
                                                   const ScriptList& arguments) {
    if (!loaded_) throw ScriptError(ScriptErrorNumber::general, "No script is loaded.");
    std::int64_t items = 0;
    for (const ScriptValue& argument : arguments) items += argumentItems(argument);
    // With the default 8 per item, one argument "hello" allows 40 more steps.
    loaded_->evaluator->allowSteps(limits_.stepsPerArgumentItem * items);
    return loaded_->evaluator->callHandler(handler, arguments);
}

}  // namespace Platform
