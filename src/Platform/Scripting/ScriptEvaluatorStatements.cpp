// Statements.

#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"
#include "Platform/Scripting/ScriptCoercion.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptEvaluator.h"

namespace Platform {

using namespace Syntax;

// Runs the statements in order and stops at the first one whose flow isn't normal. That flow, a
// return or an exit repeat, is passed up to the enclosing loop or handler.
ScriptEvaluator::Flow ScriptEvaluator::execBlock(const Block& block) {
    for (const StmtPtr& stmt : block) {
        const Flow flow = exec(*stmt);
        if (flow != Flow::normal) return flow;
    }
    return Flow::normal;
}

ScriptEvaluator::Flow ScriptEvaluator::exec(const Stmt& stmt) {
    // As in eval, the guard is held for the whole statement, including the blocks it runs.
    DepthGuard guard(*this);
    switch (stmt.kind) {
        case Stmt::Kind::expression:
            eval(*stmt.exprs[0]);
            return Flow::normal;
        case Stmt::Kind::set:
            // set stores the evaluated value as it is, while copy stores storedCopy of it. In both
            // cases execSet decides how the target expression is written to.
            execSet(*stmt.exprs[0], eval(*stmt.exprs[1]));
            return Flow::normal;
        case Stmt::Kind::copy:
            execSet(*stmt.exprs[0], storedCopy(eval(*stmt.exprs[1]), 0));
            return Flow::normal;
        case Stmt::Kind::returnValue:
            // A bare return clears the frame's result instead of storing an empty value. Either
            // form yields Flow::returned, which every enclosing block and loop passes outward.
            if (stmt.exprs.empty())
                frame().result.reset();
            else
                frame().result = eval(*stmt.exprs[0]);
            return Flow::returned;
        case Stmt::Kind::ifThen:
            // Conditions are tried in order, each only if every earlier one was false. blocks[i]
            // belongs to exprs[i], and an else block, when present, is the last block.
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
            // The tell target is evaluated once, before the block, and is held by the guard while
            // the block runs.
            TellGuard tell(*this, eval(*stmt.exprs[0]));
            return execBlock(stmt.blocks[0]);
        }
        case Stmt::Kind::raiseError: {
            // The message is evaluated before the number. Without a number the general error
            // number is used. Without a message the text names the number, so error number 42
            // reads "An error of type 42 has occurred."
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
            // A delay with no argument passes 0.
            systemEvents_.delay(stmt.exprs.empty() ? 0.0 : coerceToNumber(eval(*stmt.exprs[0])));
            return Flow::normal;
        case Stmt::Kind::log: {
            const ScriptValue value = eval(*stmt.exprs[0]);
            // Text is logged as it is, and any other value in printed form, wrapped in (* *). An
            // empty identifier is used when the main bundle has none.
            Logger(Bundle::main().bundleIdentifier().value_or(QString()), "UserScriptTask")
                .debug("(*%s*)", value.isText() ? value.text() : value.printed());
            return Flow::normal;
        }
    }
    return Flow::normal;
}

// Runs one iteration after a tick and returns true when the loop must stop. An exit repeat is
// consumed here and turned back into normal flow, so it ends only the innermost loop. A return
// stops the loop and keeps Flow::returned for the caller.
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
            // Ends only by exit repeat, return or a thrown error.
            while (!loopBody(stmt, flow)) {
            }
            return flow;
        case Stmt::Kind::repeatTimes: {
            // The count is evaluated once, and zero or a negative count runs no pass.
            const std::int64_t times = coerceToInteger(eval(*stmt.exprs[0]));
            for (std::int64_t i = 0; i < times; ++i)
                if (loopBody(stmt, flow)) break;
            return flow;
        }
        case Stmt::Kind::repeatWhile:
            // The condition is evaluated again before every pass, including the first.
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
            // A zero step could never reach the bound. Testing real() rejects both 0 and 0.0.
            if (by.real() == 0)
                throw ScriptError(ScriptErrorNumber::general, "A repeat loop can't count by zero.");
            const QString variable = stmt.variable;
            // With all-integer values the count runs in int64, and the step's sign picks the
            // comparison: from 10 to 1 by -3 assigns 10, 7, 4 and 1. With the bounds in the wrong
            // order for the step, no pass runs.
            if (from.isInteger() && to.isInteger() && by.isInteger()) {
                const std::int64_t step = by.integer();
                for (std::int64_t i = from.integer();
                     step > 0 ? i <= to.integer() : i >= to.integer(); i += step) {
                    assign(variable, ScriptValue(i));
                    if (loopBody(stmt, flow)) break;
                }
            } else {
                const double step = by.real();
                // Each real value is computed as from + n × step rather than by repeated addition,
                // so rounding doesn't accumulate: from 0 to 1 by 0.25 assigns 0, 0.25, 0.5, 0.75
                // and 1.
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
            // A record has no items to walk, so it fails as a coercion to list.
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
            // The loop walks a ScriptList taken before the first pass. A single value that is not
            // a list runs the body once, with that value.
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
    // The count of tell targets open in this frame is recorded so that an error thrown inside
    // nested tell blocks leaves the frame's tell stack cut back to its size at the try.
    const std::size_t tells = frame().tells.size();
    try {
        return execBlock(stmt.blocks[0]);
    } catch (const ScriptError& error) {
        frame().tells.resize(tells);
        // Only ScriptError is caught. With no on error block the error is dropped and execution
        // continues after the try.
        if (stmt.blocks.size() < 2) return Flow::normal;
        // The message, then the number, are assigned to their variables, each only when named,
        // before the handler block runs.
        if (!stmt.variable.isEmpty()) assign(stmt.variable, ScriptValue(error.message()));
        if (!stmt.numberVariable.isEmpty())
            assign(stmt.numberVariable, ScriptValue(error.number()));
        return execBlock(stmt.blocks[1]);
    }
}

void ScriptEvaluator::execActivate(const Stmt& stmt) {
    // With no operand, the innermost tell target is used, or an empty value outside any tell.
    const ScriptValue target = stmt.exprs.empty()
                                   ? (innermostTarget() ? *innermostTarget() : ScriptValue())
                                   : eval(*stmt.exprs[0]);
    if (!target.isObject()) return;  // the script's own application: nothing to do
    const ScriptObject& object = target.object();
    // An application not marked frontmost is activated by name. A process, or the frontmost
    // application object, is brought forward through setProcessFrontmost. Any other object is
    // ignored.
    if (object.kind == ScriptObject::Kind::application && !object.frontmost)
        systemEvents_.activateApplication(object.name);
    else if (object.kind == ScriptObject::Kind::process ||
             object.kind == ScriptObject::Kind::application)
        systemEvents_.setProcessFrontmost(object);
}

void ScriptEvaluator::execKeyboard(const Stmt& stmt) {
    // The names line up with the index chosen below, and the System Events requirement is checked
    // under that command name before any operand is evaluated.
    static const char* names[] = {"keystroke", "key code", "key down", "key up"};
    const int which = stmt.kind == Stmt::Kind::keystroke ? 0
                      : stmt.kind == Stmt::Kind::keyCode ? 1
                      : stmt.kind == Stmt::Kind::keyDown ? 2
                                                         : 3;
    requireSystemEvents(QString::fromLatin1(names[which]));
    const ScriptValue value = eval(*stmt.exprs[0]);
    // The using clause is the second expression, and without it no modifier flags are sent.
    const EventFlags flags = stmt.hasUsing ? modifierFlags(eval(*stmt.exprs[1])) : 0;
    switch (stmt.kind) {
        case Stmt::Kind::keystroke:
            systemEvents_.keystroke(coerceToText(value), flags);
            return;
        case Stmt::Kind::keyCode:
            // A list of key codes is sent one code at a time, each unclamped. A single code is
            // clamped to -1..0x10000 first, so 70000 is sent as 65536.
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

// Accepts constants named command, control, option or shift, with or without the " down" suffix,
// and returns the bare names: {shift down, command} gives shift and command. Any other item,
// including one that isn't a constant, fails.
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

// Only the " down" forms are accepted here. Each sets its flag, so a repeated modifier changes
// nothing, and an empty list gives no flags.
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

void ScriptEvaluator::execSet(const Expr& target, const ScriptValue& value) {
    switch (target.kind) {
        case Expr::Kind::variable:
            assign(target.name, value);
            return;
        case Expr::Kind::myVariable:
            // The key is lowercased to match the lookup in eval.
            properties_.insert(target.name.toLower(), value);
            return;
        case Expr::Kind::property: {
            const QString name = target.name.toLower();
            // With an explicit container, the property is set on that container's evaluated value.
            if (target.container) {
                setPropertyOf(eval(*target.container), name, value);
                return;
            }
            // Without a container, an object property inside a tell whose target is an object is
            // set on that target. Anything else is assigned as a plain variable under the name as
            // written.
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
            // An element with no container has nothing to set into.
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
            // list() hands back a mutable reference even from this const value, so the insert or
            // replacement below acts on the list's own storage.
            ScriptList& items = container.list();
            const ScriptValue stored = itemCopy(value, container.level());
            if (target.selector == Selector::end || target.selector == Selector::beginning) {
                // The grown size is checked first. Then end appends and beginning inserts at the
                // front.
                checkListSize(items.size() + 1);
                if (target.selector == Selector::end)
                    items.push_back(stored);
                else
                    items.insert(items.begin(), stored);
                return;
            }
            const std::int64_t index = coerceToInteger(eval(*target.items[0]));
            // resolveIndex maps the script's index onto a position in the list. A negative result
            // means the index is out of range, and the error quotes the index as the script gave
            // it.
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

}  // namespace Platform
