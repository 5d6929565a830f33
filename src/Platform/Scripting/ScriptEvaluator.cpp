#include "Platform/Scripting/ScriptEvaluator.h"

#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"
#include "Platform/Scripting/ScriptCoercion.h"
#include "Platform/Scripting/ScriptError.h"

namespace Platform {

using namespace Syntax;

ScriptEvaluator::ScriptEvaluator(const Script& script, const ScriptLimits& limits,
                                 std::stop_token stop)
    : script_(script),
      limits_(limits),
      stop_(stop),
      stepLimit_(limits.maxSteps),
      systemEvents_(stop) {
    frames_.emplace_back();
}

ScriptEvaluator::DepthGuard::DepthGuard(ScriptEvaluator& e) : evaluator(e) {
    if (++evaluator.depth_ > evaluator.limits_.maxEvaluationDepth) {
        --evaluator.depth_;
        throw ScriptError(ScriptErrorNumber::stackOverflow, "Stack overflow.");
    }
}

ScriptEvaluator::TellGuard::TellGuard(ScriptEvaluator& e, ScriptValue target) : evaluator(e) {
    evaluator.frame().tells.push_back(std::move(target));
}

ScriptEvaluator::TellGuard::~TellGuard() {
    evaluator.frame().tells.pop_back();
}

void ScriptEvaluator::initializeProperties() {
    for (const Property& property : script_.properties)
        properties_.insert(property.name.toLower(), eval(*property.initializer));
}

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
    return frame().result;
}

ScriptEvaluator::Flow ScriptEvaluator::execBlock(const Block& block) {
    for (const StmtPtr& stmt : block) {
        const Flow flow = exec(*stmt);
        if (flow != Flow::normal) return flow;
    }
    return Flow::normal;
}

ScriptEvaluator::Flow ScriptEvaluator::exec(const Stmt& stmt) {
    DepthGuard guard(*this);
    switch (stmt.kind) {
        case Stmt::Kind::expression:
            eval(*stmt.exprs[0]);
            return Flow::normal;
        case Stmt::Kind::set:
            execSet(*stmt.exprs[0], eval(*stmt.exprs[1]));
            return Flow::normal;
        case Stmt::Kind::copy:
            execSet(*stmt.exprs[0], storedCopy(eval(*stmt.exprs[1]), 0));
            return Flow::normal;
        case Stmt::Kind::returnValue:
            if (stmt.exprs.empty())
                frame().result.reset();
            else
                frame().result = eval(*stmt.exprs[0]);
            return Flow::returned;
        case Stmt::Kind::ifThen:
            for (std::size_t i = 0; i < stmt.exprs.size(); ++i) {
                if (coerceToBoolean(eval(*stmt.exprs[i]))) return execBlock(stmt.blocks[i]);
            }
            if (stmt.hasElse) return execBlock(stmt.blocks.back());
            return Flow::normal;
        case Stmt::Kind::repeatForever:
        case Stmt::Kind::repeatTimes:
        case Stmt::Kind::repeatWhile:
        case Stmt::Kind::repeatUntil:
        case Stmt::Kind::repeatFromTo:
        case Stmt::Kind::repeatIn:
            return execRepeat(stmt);
        case Stmt::Kind::exitRepeat:
            return Flow::exitRepeat;
        case Stmt::Kind::tryBlock:
            return execTry(stmt);
        case Stmt::Kind::tell: {
            TellGuard tell(*this, eval(*stmt.exprs[0]));
            return execBlock(stmt.blocks[0]);
        }
        case Stmt::Kind::raiseError: {
            const QString message =
                stmt.hasMessage ? coerceToText(eval(*stmt.exprs[0])) : QString();
            const int number = stmt.hasNumber ? int(coerceToInteger(eval(*stmt.exprs[1])))
                                              : ScriptErrorNumber::general;
            throw ScriptError(number, stmt.hasMessage ? message
                                                      : QStringLiteral("An error of type %1 has "
                                                                       "occurred.")
                                                            .arg(number));
        }
        case Stmt::Kind::activate:
            execActivate(stmt);
            return Flow::normal;
        case Stmt::Kind::keystroke:
        case Stmt::Kind::keyCode:
        case Stmt::Kind::keyDown:
        case Stmt::Kind::keyUp:
            execKeyboard(stmt);
            return Flow::normal;
        case Stmt::Kind::delay:
            systemEvents_.delay(stmt.exprs.empty() ? 0.0 : coerceToNumber(eval(*stmt.exprs[0])));
            return Flow::normal;
        case Stmt::Kind::log: {
            const ScriptValue value = eval(*stmt.exprs[0]);
            Logger(Bundle::main().bundleIdentifier().value_or(QString()), "UserScriptTask")
                .debug("(*%s*)", value.isText() ? value.text() : value.printed());
            return Flow::normal;
        }
    }
    return Flow::normal;
}

bool ScriptEvaluator::loopBody(const Stmt& stmt, Flow& flow) {
    tick();
    flow = execBlock(stmt.blocks[0]);
    if (flow == Flow::exitRepeat) {
        flow = Flow::normal;
        return true;
    }
    return flow == Flow::returned;
}

ScriptEvaluator::Flow ScriptEvaluator::execRepeat(const Stmt& stmt) {
    Flow flow = Flow::normal;
    switch (stmt.kind) {
        case Stmt::Kind::repeatForever:
            while (!loopBody(stmt, flow)) {
            }
            return flow;
        case Stmt::Kind::repeatTimes: {
            const std::int64_t times = coerceToInteger(eval(*stmt.exprs[0]));
            for (std::int64_t i = 0; i < times; ++i)
                if (loopBody(stmt, flow)) break;
            return flow;
        }
        case Stmt::Kind::repeatWhile:
            while (coerceToBoolean(eval(*stmt.exprs[0])))
                if (loopBody(stmt, flow)) break;
            return flow;
        case Stmt::Kind::repeatUntil:
            while (!coerceToBoolean(eval(*stmt.exprs[0])))
                if (loopBody(stmt, flow)) break;
            return flow;
        case Stmt::Kind::repeatFromTo: {
            // The bounds are evaluated once.
            const ScriptValue from = coerceToNumberValue(eval(*stmt.exprs[0]));
            const ScriptValue to = coerceToNumberValue(eval(*stmt.exprs[1]));
            const ScriptValue by =
                stmt.exprs.size() > 2 ? coerceToNumberValue(eval(*stmt.exprs[2])) : ScriptValue(1);
            if (by.real() == 0)
                throw ScriptError(ScriptErrorNumber::general, "A repeat loop can't count by zero.");
            const QString variable = stmt.variable;
            if (from.isInteger() && to.isInteger() && by.isInteger()) {
                const std::int64_t step = by.integer();
                for (std::int64_t i = from.integer();
                     step > 0 ? i <= to.integer() : i >= to.integer(); i += step) {
                    assign(variable, ScriptValue(i));
                    if (loopBody(stmt, flow)) break;
                }
            } else {
                const double step = by.real();
                for (std::int64_t n = 0;; ++n) {
                    const double value = from.real() + double(n) * step;
                    if (step > 0 ? value > to.real() : value < to.real()) break;
                    assign(variable, ScriptValue(value));
                    if (loopBody(stmt, flow)) break;
                }
            }
            return flow;
        }
        case Stmt::Kind::repeatIn: {
            const ScriptValue source = eval(*stmt.exprs[0]);
            if (source.isRecord()) throwCantMake(source, "list");
            if (source.isText()) {
                // One character at a time, so a long text makes no list of its characters.
                const auto characters = characters_.of(source.text());
                for (qsizetype i = 0; i < characters->size(); ++i) {
                    assign(stmt.variable, ScriptValue(characters->at(i)));
                    if (loopBody(stmt, flow)) break;
                }
                return flow;
            }
            const ScriptList items = source.isList() ? source.list() : ScriptList{source};
            for (const ScriptValue& item : items) {
                assign(stmt.variable, item);
                if (loopBody(stmt, flow)) break;
            }
            return flow;
        }
        default:
            return flow;
    }
}

ScriptEvaluator::Flow ScriptEvaluator::execTry(const Stmt& stmt) {
    const std::size_t tells = frame().tells.size();
    try {
        return execBlock(stmt.blocks[0]);
    } catch (const ScriptError& error) {
        frame().tells.resize(tells);
        if (stmt.blocks.size() < 2) return Flow::normal;
        if (!stmt.variable.isEmpty()) assign(stmt.variable, ScriptValue(error.message()));
        if (!stmt.numberVariable.isEmpty())
            assign(stmt.numberVariable, ScriptValue(error.number()));
        return execBlock(stmt.blocks[1]);
    }
}

void ScriptEvaluator::execActivate(const Stmt& stmt) {
    const ScriptValue target = stmt.exprs.empty()
                                   ? (innermostTarget() ? *innermostTarget() : ScriptValue())
                                   : eval(*stmt.exprs[0]);
    if (!target.isObject()) return;  // the script's own application: nothing to do
    const ScriptObject& object = target.object();
    if (object.kind == ScriptObject::Kind::application && !object.frontmost)
        systemEvents_.activateApplication(object.name);
    else if (object.kind == ScriptObject::Kind::process ||
             object.kind == ScriptObject::Kind::application)
        systemEvents_.setProcessFrontmost(object);
}

void ScriptEvaluator::execKeyboard(const Stmt& stmt) {
    static const char* names[] = {"keystroke", "key code", "key down", "key up"};
    const int which = stmt.kind == Stmt::Kind::keystroke ? 0
                      : stmt.kind == Stmt::Kind::keyCode ? 1
                      : stmt.kind == Stmt::Kind::keyDown ? 2
                                                         : 3;
    requireSystemEvents(QString::fromLatin1(names[which]));
    const ScriptValue value = eval(*stmt.exprs[0]);
    const EventFlags flags = stmt.hasUsing ? modifierFlags(eval(*stmt.exprs[1])) : 0;
    switch (stmt.kind) {
        case Stmt::Kind::keystroke:
            systemEvents_.keystroke(coerceToText(value), flags);
            return;
        case Stmt::Kind::keyCode:
            if (value.isList()) {
                for (const auto& code : value.list())
                    systemEvents_.keyCode(int(coerceToInteger(code)), flags);
            } else {
                systemEvents_.keyCode(
                    int(std::clamp<std::int64_t>(coerceToInteger(value), -1, 0x10000)), flags);
            }
            return;
        case Stmt::Kind::keyDown:
            systemEvents_.keyDown(modifierNames(value));
            return;
        default:
            systemEvents_.keyUp(modifierNames(value));
            return;
    }
}

QStringList ScriptEvaluator::modifierNames(const ScriptValue& value) {
    QStringList names;
    const ScriptList items = value.isList() ? value.list() : ScriptList{value};
    for (const auto& item : items) {
        QString name = item.isConstant() ? item.constantName() : QString();
        if (name.endsWith(" down")) name.chop(5);
        if (name != "command" && name != "control" && name != "option" && name != "shift")
            throwCantMake(item, "modifier key");
        names << name;
    }
    return names;
}

EventFlags ScriptEvaluator::modifierFlags(const ScriptValue& value) {
    EventFlags flags = 0;
    const ScriptList items = value.isList() ? value.list() : ScriptList{value};
    for (const auto& item : items) {
        const QString name = item.isConstant() ? item.constantName() : QString();
        if (name == "command down")
            flags |= EventFlag::command;
        else if (name == "control down")
            flags |= EventFlag::control;
        else if (name == "option down")
            flags |= EventFlag::option;
        else if (name == "shift down")
            flags |= EventFlag::shift;
        else
            throwCantMake(item, "constant");
    }
    return flags;
}

// Variables and properties.

ScriptValue ScriptEvaluator::lookup(const QString& name) {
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
    if (!frame().locals.contains(key) && properties_.contains(key)) {
        properties_.insert(key, value);
        return;
    }
    frame().locals.insert(key, value);
}

void ScriptEvaluator::execSet(const Expr& target, const ScriptValue& value) {
    switch (target.kind) {
        case Expr::Kind::variable:
            assign(target.name, value);
            return;
        case Expr::Kind::myVariable:
            properties_.insert(target.name.toLower(), value);
            return;
        case Expr::Kind::property: {
            const QString name = target.name.toLower();
            if (target.container) {
                setPropertyOf(eval(*target.container), name, value);
                return;
            }
            if (isObjectProperty(name)) {
                if (const ScriptValue* tell = innermostTarget(); tell && tell->isObject()) {
                    setPropertyOf(*tell, name, value);
                    return;
                }
            }
            assign(target.name, value);
            return;
        }
        case Expr::Kind::element: {
            if (!target.container)
                throw ScriptError(ScriptErrorNumber::cantSet,
                                  "Can't set " + target.name + " to " + value.printed() + ".");
            const ScriptValue container = eval(*target.container);
            // Only one item, the end or the beginning can be set; not ranges or filters.
            const bool single = target.selector == Selector::index ||
                                target.selector == Selector::end ||
                                target.selector == Selector::beginning;
            if (!container.isList() || !single)
                throw ScriptError(ScriptErrorNumber::cantSet, "Can't set " + target.name + " of " +
                                                                  container.printed() + " to " +
                                                                  value.printed() + ".");
            ScriptList& items = container.list();
            const ScriptValue stored = itemCopy(value, container.level());
            if (target.selector == Selector::end || target.selector == Selector::beginning) {
                checkListSize(items.size() + 1);
                if (target.selector == Selector::end)
                    items.push_back(stored);
                else
                    items.insert(items.begin(), stored);
                return;
            }
            const std::int64_t index = coerceToInteger(eval(*target.items[0]));
            const qsizetype at = resolveIndex(index, qsizetype(items.size()));
            if (at < 0)
                throw ScriptError(ScriptErrorNumber::cantSet,
                                  "Can't set item " + QString::number(index) + " of " +
                                      container.printed() + " to " + value.printed() + ".");
            items[std::size_t(at)] = stored;
            return;
        }
        default:
            throw ScriptError(ScriptErrorNumber::cantSet, "Can't set this expression.");
    }
}

// Tell targets.

const ScriptValue* ScriptEvaluator::innermostTarget() const {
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

bool ScriptEvaluator::isSystemEvents(const ScriptObject& object) {
    return object.kind == ScriptObject::Kind::application && !object.frontmost &&
           object.name.compare(QLatin1String(SystemEvents::applicationName), Qt::CaseInsensitive) ==
               0;
}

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

bool ScriptEvaluator::isObjectProperty(const QString& lowerName) {
    return lowerName == "frontmost" || lowerName == "name" || lowerName == "bundle identifier" ||
           lowerName == "unix id";
}

// Bounds.

void ScriptEvaluator::tick(std::int64_t steps) {
    if (stop_.stop_requested())
        throw ScriptError(ScriptErrorNumber::userCanceled, "User canceled.");
    steps_ += steps;
    if (steps_ > stepLimit_)
        throw ScriptError(ScriptErrorNumber::general,
                          QStringLiteral("The script was stopped after %1 steps: it ran too long.")
                              .arg(stepLimit_));
}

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
    if (!value.isList() && !value.isRecord()) return value;
    if (level >= limits_.maxValueNesting)
        throw ScriptError(ScriptErrorNumber::stackOverflow, "Stack overflow.");
    if (value.isList()) {
        tick(std::int64_t(value.list().size()) / 64 + 1);
        ScriptList items;
        items.reserve(value.list().size());
        for (const auto& item : value.list()) items.push_back(storedCopy(item, level + 1));
        return ScriptValue(std::move(items), level);
    }
    tick(std::int64_t(value.record().size()) / 64 + 1);
    ScriptFields fields;
    for (const auto& [label, field] : value.record())
        fields.emplace_back(label, storedCopy(field, level + 1));
    return ScriptValue(std::move(fields), level);
}

}  // namespace Platform
