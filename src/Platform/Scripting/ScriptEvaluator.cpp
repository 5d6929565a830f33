// Handler calls, variables, tell targets and bounds.

#include "Platform/Scripting/ScriptEvaluator.h"

#include "Platform/Scripting/ScriptError.h"

namespace Platform {

using namespace Syntax;

// Starts with one frame for the script's top level, so frame() always has a frame to return. The
// step limit begins at limits.maxSteps and allowSteps can raise it later.
ScriptEvaluator::ScriptEvaluator(const Script& script, const ScriptLimits& limits,
                                 std::stop_token stop)
    : script_(script),
      limits_(limits),
      stop_(stop),
      stepLimit_(limits.maxSteps),
      systemEvents_(stop) {
    frames_.emplace_back();
}

// Counts the nesting of evaluation. On overflow the count is restored before throwing, because a
// guard whose constructor throws never runs its destructor.
ScriptEvaluator::DepthGuard::DepthGuard(ScriptEvaluator& e) : evaluator(e) {
    if (++evaluator.depth_ > evaluator.limits_.maxEvaluationDepth) {
        --evaluator.depth_;
        throw ScriptError(ScriptErrorNumber::stackOverflow, "Stack overflow.");
    }
}

// Pushes the target onto the current frame's tells, and the destructor pops it, so a tell block's
// target is removed even when its body throws. Both ends act on frames_.back(), so the guard must
// end in the frame where it began.
ScriptEvaluator::TellGuard::TellGuard(ScriptEvaluator& e, ScriptValue target) : evaluator(e) {
    evaluator.frame().tells.push_back(std::move(target));
}

ScriptEvaluator::TellGuard::~TellGuard() {
    evaluator.frame().tells.pop_back();
}

// Evaluates property initializers in declaration order into properties_, keyed by lower-case name.
// An initializer can read properties declared before it, because lookup falls back to properties_.
void ScriptEvaluator::initializeProperties() {
    for (const Property& property : script_.properties)
        properties_.insert(property.name.toLower(), eval(*property.initializer));
}

// Handler names match ignoring case. Passing fewer arguments than there are parameters fails with
// -1721, and the message lists what was given. Each call costs one step and is refused once
// callDepth_ reaches maxCallDepth.
std::optional<ScriptValue> ScriptEvaluator::callHandler(const QString& name,
                                                        const ScriptList& arguments) {
    const auto found = script_.handlers.find(name.toLower());
    if (found == script_.handlers.end())
        throw ScriptError(ScriptErrorNumber::messageNotUnderstood,
                          "\u00ABscript\u00BB doesn't understand the \"" + name + "\" message.");
    const Handler& handler = found->second;
    if (arguments.size() < handler.parameters.size()) {
        QStringList given;
        for (const auto& argument : arguments) given << argument.printed();
        throw ScriptError(
            ScriptErrorNumber::parametersDoNotMatch,
            "{" + given.join(", ") + "} doesn't match the parameters {" +
                QStringList(handler.parameters.begin(), handler.parameters.end()).join(", ") +
                "} for " + handler.name + ".");
    }
    tick();
    if (callDepth_ >= limits_.maxCallDepth)
        throw ScriptError(ScriptErrorNumber::stackOverflow, "Stack overflow.");
    // CallGuard gives the handler a fresh frame with no locals and no tell targets, and it undoes
    // both on exit, including on an exception. The caller's locals and tells are therefore not
    // visible inside the handler.
    struct CallGuard {
        explicit CallGuard(ScriptEvaluator& e) : evaluator(e) {
            ++evaluator.callDepth_;
            evaluator.frames_.emplace_back();
        }
        ~CallGuard() {
            evaluator.frames_.pop_back();
            --evaluator.callDepth_;
        }
        ScriptEvaluator& evaluator;
    } guard(*this);
    // Extra arguments are ignored.
    for (std::size_t i = 0; i < handler.parameters.size(); ++i)
        frame().locals.insert(handler.parameters[i].toLower(), arguments[i]);
    execBlock(handler.body);
    // The result is copied out of the handler's frame before the guard pops that frame. It is
    // empty when the body set no result.
    return frame().result;
}

// Variables.

ScriptValue ScriptEvaluator::lookup(const QString& name) {
    // Locals of the current frame shadow script properties, and names are matched without regard
    // to case.
    const QString key = name.toLower();
    if (const auto found = frame().locals.constFind(key); found != frame().locals.constEnd())
        return *found;
    if (const auto found = properties_.constFind(key); found != properties_.constEnd())
        return *found;
    throw ScriptError(ScriptErrorNumber::undefinedVariable,
                      "The variable " + name + " is not defined.");
}

void ScriptEvaluator::assign(const QString& name, const ScriptValue& value) {
    const QString key = name.toLower();
    // Assignment writes a property only when this frame has no local of that name. Otherwise,
    // including for a name never seen before, it creates or updates a local.
    if (!frame().locals.contains(key) && properties_.contains(key)) {
        properties_.insert(key, value);
        return;
    }
    frame().locals.insert(key, value);
}

// Tell targets.

const ScriptValue* ScriptEvaluator::innermostTarget() const {
    // Only the current frame's tells count, so a handler called inside a tell block starts with no
    // target.
    const auto& tells = frames_.back().tells;
    return tells.empty() ? nullptr : &tells.back();
}

const ScriptObject* ScriptEvaluator::innermostApplication() const {
    const ScriptValue* target = innermostTarget();
    if (!target || !target->isObject()) return nullptr;
    const ScriptObject& object = target->object();
    if (object.kind == ScriptObject::Kind::application ||
        object.kind == ScriptObject::Kind::process)
        return &object;
    return nullptr;
}

// An application object with frontmost set is never System Events, whatever its name; propertyOf
// answers such objects as processes.
bool ScriptEvaluator::isSystemEvents(const ScriptObject& object) {
    return object.kind == ScriptObject::Kind::application && !object.frontmost &&
           object.name.compare(QLatin1String(SystemEvents::applicationName), Qt::CaseInsensitive) ==
               0;
}

// True when any enclosing tell in this frame targets System Events or a process, so process
// commands also work inside a tell to a process.
bool ScriptEvaluator::systemEventsInScope() const {
    for (const ScriptValue& target : frames_.back().tells) {
        if (!target.isObject()) continue;
        if (isSystemEvents(target.object()) || target.object().kind == ScriptObject::Kind::process)
            return true;
    }
    return false;
}

void ScriptEvaluator::requireSystemEvents(const QString& command) const {
    if (!systemEventsInScope())
        throw ScriptError(ScriptErrorNumber::messageNotUnderstood,
                          "\u00ABscript\u00BB doesn't understand the \"" + command + "\" message.");
}

// When used unqualified, these names read from the innermost tell target instead of a variable
// (see evalProperty).
bool ScriptEvaluator::isObjectProperty(const QString& lowerName) {
    return lowerName == "frontmost" || lowerName == "name" || lowerName == "bundle identifier" ||
           lowerName == "unix id";
}

// Bounds.

void ScriptEvaluator::tick(std::int64_t steps) {
    // Cancellation is checked on every tick, so a stop request ends the script at its next counted
    // step with -128.
    if (stop_.stop_requested())
        throw ScriptError(ScriptErrorNumber::userCanceled, "User canceled.");
    steps_ += steps;
    // Steps accumulate over the whole run. With a limit of 1000, the step that brings the total to
    // 1001 throws.
    if (steps_ > stepLimit_)
        throw ScriptError(ScriptErrorNumber::general,
                          QStringLiteral("The script was stopped after %1 steps: it ran too long.")
                              .arg(stepLimit_));
}

// Both size checks compare against the configured maxima and report -108 when a limit is exceeded.
void ScriptEvaluator::checkTextLength(qsizetype length) {
    if (length > limits_.maxTextLength)
        throw ScriptError(ScriptErrorNumber::outOfMemory, "Out of memory.");
}

void ScriptEvaluator::checkListSize(std::size_t size) {
    if (qsizetype(size) > limits_.maxListLength)
        throw ScriptError(ScriptErrorNumber::outOfMemory, "Out of memory.");
}

// Values put into lists and records are copies, so no list can come to hold itself, and
// nesting stays bounded: a list or record at level L sits inside L others.
ScriptValue ScriptEvaluator::storedCopy(const ScriptValue& value, int level) {
    // Values that are neither lists nor records are returned as they are; only lists and records
    // are rebuilt.
    if (!value.isList() && !value.isRecord()) return value;
    // itemCopy starts at containerLevel + 1. With maxValueNesting 3, a list stored at top level is
    // at level 1 and its sublist at level 2, and a sublist of that sublist reaches level 3 and
    // throws.
    if (level >= limits_.maxValueNesting)
        throw ScriptError(ScriptErrorNumber::stackOverflow, "Stack overflow.");
    if (value.isList()) {
        // Copying costs one step per 64 items plus one, so 130 items cost 3 steps and large copies
        // count against the step limit.
        tick(std::int64_t(value.list().size()) / 64 + 1);
        ScriptList items;
        items.reserve(value.list().size());
        for (const auto& item : value.list()) items.push_back(storedCopy(item, level + 1));
        // The copy records its level, so later stores into it (see setPropertyOf) continue
        // counting from there.
        return ScriptValue(std::move(items), level);
    }
    tick(std::int64_t(value.record().size()) / 64 + 1);
    ScriptFields fields;
    for (const auto& [label, field] : value.record())
        fields.emplace_back(label, storedCopy(field, level + 1));
    return ScriptValue(std::move(fields), level);
}

}  // namespace Platform
