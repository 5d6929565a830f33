// Properties and elements of values, and the processes of System Events.

#include "Platform/Scripting/FoundationBridge.h"
#include "Platform/Scripting/ScriptCoercion.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptEvaluator.h"

namespace Platform {

using namespace Syntax;

namespace {

// Raises -1728 for anything that cannot be read, with the text "Can't get <what>.".
[[noreturn]] void cantGet(const QString& what) {
    throw ScriptError(ScriptErrorNumber::noSuchObject, "Can't get " + what + ".");
}

// Long values are cut in messages, so an error about a long text stays readable.
QString shortPrinted(const ScriptValue& value) {
    // Cuts the text at 200 UTF-16 units and appends an ellipsis.
    QString text = value.printed();
    if (text.size() > 200) text = text.left(200) + "\u2026";
    return text;
}

}  // namespace

// A qualified property reads from its container. An unqualified object property name reads from
// the innermost tell target when that target is an object, so "name" inside a tell block means the
// target's name. Everything else is a variable.
ScriptValue ScriptEvaluator::evalProperty(const Expr& expr) {
    if (expr.container) return propertyOf(eval(*expr.container), expr.name);
    if (isObjectProperty(expr.name.toLower())) {
        if (const ScriptValue* target = innermostTarget(); target && target->isObject())
            return propertyOf(*target, expr.name);
    }
    return lookup(expr.name);
}

// class and contents apply to every value, and length applies to text, lists and records as their
// count. Records look up labels ignoring case. Objects answer according to their kind, and
// whatever is left raises -1728.
ScriptValue ScriptEvaluator::propertyOf(const ScriptValue& target, const QString& writtenName) {
    const QString name = writtenName.toLower();
    if (name == "class") return ScriptValue::constant(target.className());
    if (name == "contents") return target;
    if (name == "length" && (target.isText() || target.isList() || target.isRecord()))
        return count(target);
    if (target.isRecord()) {
        for (const auto& [label, value] : target.record())
            if (label.compare(name, Qt::CaseInsensitive) == 0) return value;
        cantGet(writtenName + " of " + shortPrinted(target));
    }
    if (target.isObject()) {
        const ScriptObject& object = target.object();
        switch (object.kind) {
            case ScriptObject::Kind::currentApplication:
                // Foundation names are reachable only when the script is marked as using
                // Foundation. Otherwise they fail like any unknown property.
                if (script_.usesFoundation) {
                    if (auto value = FoundationBridge::currentApplicationProperty(name))
                        return *value;
                }
                break;
            case ScriptObject::Kind::application:
                // An application object flagged frontmost is answered as a process by System
                // Events.
                if (object.frontmost) return systemEvents_.processProperty(object, name);
                // For System Events itself, access is checked first. It then reports its own name
                // and is never frontmost, and its other properties fall through to -1728.
                if (isSystemEvents(object)) {
                    systemEvents_.ensureAccess();
                    if (name == "name") return ScriptValue(object.name);
                    if (name == "frontmost") return ScriptValue(false);
                    break;
                }
                // Other applications answer name directly and answer frontmost by asking System
                // Events.
                if (name == "name") return ScriptValue(object.name);
                if (name == "frontmost")
                    return ScriptValue(systemEvents_.isApplicationFrontmost(object.name));
                break;
            case ScriptObject::Kind::process:
                return systemEvents_.processProperty(object, name);
            default:
                break;
        }
    }
    cantGet(writtenName + " of " + shortPrinted(target));
}

// An existing record label, matched ignoring case, is replaced, and an unknown label is appended.
// Either way the stored copy is made one level below the record, so nesting limits hold.
void ScriptEvaluator::setPropertyOf(const ScriptValue& target, const QString& name,
                                    const ScriptValue& value) {
    if (target.isRecord()) {
        for (auto& [label, field] : target.record()) {
            if (label.compare(name, Qt::CaseInsensitive) == 0) {
                field = itemCopy(value, target.level());
                return;
            }
        }
        target.record().emplace_back(name, itemCopy(value, target.level()));
        return;
    }
    // On objects only frontmost can be set, and only on processes and applications. Every other
    // target raises -10006.
    if (target.isObject() && name == "frontmost") {
        const ScriptObject& object = target.object();
        const bool front = coerceToBoolean(value);
        if (object.kind == ScriptObject::Kind::process ||
            (object.kind == ScriptObject::Kind::application && object.frontmost)) {
            // Making a process frontmost is an event to System Events even when it is false.
            if (front)
                systemEvents_.setProcessFrontmost(object);
            else
                systemEvents_.resolveProcess(object);
            return;
        }
        // For a named application, setting true activates it and setting false does nothing.
        if (object.kind == ScriptObject::Kind::application) {
            if (front) systemEvents_.activateApplication(object.name);
            return;
        }
    }
    throw ScriptError(
        ScriptErrorNumber::cantSet,
        "Can't set " + name + " of " + shortPrinted(target) + " to " + shortPrinted(value) + ".");
}

// With size 3, index 1 gives 0, 3 gives 2, -1 gives 2 and -3 gives 0. The indexes 0, 4 and -4 give
// -1.
qsizetype ScriptEvaluator::resolveIndex(std::int64_t index, qsizetype size) {
    if (index > 0 && index <= size) return qsizetype(index - 1);
    if (index < 0 && -index <= size) return size + qsizetype(index);
    return -1;
}

ScriptValue ScriptEvaluator::count(const ScriptValue& value) {
    // Text is counted through characters_, the same division that elementOf indexes by, so counts
    // and indexes agree.
    if (value.isText()) return ScriptValue(std::int64_t(characters_.of(value.text())->size()));
    if (value.isList()) return ScriptValue(std::int64_t(value.list().size()));
    if (value.isRecord()) return ScriptValue(std::int64_t(value.record().size()));
    if (value.isObject() && value.object().kind == ScriptObject::Kind::foundationDictionary)
        return ScriptValue(std::int64_t(value.object().dictionary->size()));
    if (value.isObject() && isSystemEvents(value.object()))
        return ScriptValue(std::int64_t(systemEvents_.processes().size()));
    // Any other value counts as 1.
    return ScriptValue(1);
}

ScriptValue ScriptEvaluator::evalCount(const Expr& operand) {
    // "count of characters of t" and "count of items of L" count in place instead of making
    // the list they name.
    if (operand.kind == Expr::Kind::element && operand.selector == Selector::every &&
        operand.container && operand.name != "process") {
        const ScriptValue container = eval(*operand.container);
        // A text, or a list or record asked for items, is counted directly. Any other container
        // goes through elementOf, which raises for classes it cannot read.
        if (container.isText() ||
            ((container.isList() || container.isRecord()) && operand.name == "item"))
            return count(container);
        return count(elementOf(operand, container));
    }
    return count(eval(operand));
}

ScriptValue ScriptEvaluator::evalElement(const Expr& expr) {
    // Processes go to processElement whether or not they have a container; every other element
    // needs a container.
    if (expr.name == "process") return processElement(expr);
    if (!expr.container) cantGet(expr.name + "s");
    return elementOf(expr, eval(*expr.container));
}

ScriptValue ScriptEvaluator::elementOf(const Expr& expr, const ScriptValue& container) {
    const QString& className = expr.name;
    // Elements are read where they are, so one element of a long text or list costs no more
    // than one of a short one.
    std::shared_ptr<const TextCharacters> characters;
    // Only text (read as characters) and lists or records read by item have elements. Anything
    // else raises -1728 before any index is evaluated.
    qsizetype size = 0;
    if (container.isText()) {
        characters = characters_.of(container.text());
        size = characters->size();
    } else if ((container.isList() || container.isRecord()) && className == "item") {
        size = qsizetype(container.isList() ? container.list().size() : container.record().size());
    } else {
        cantGet(className + " of " + shortPrinted(container));
    }
    const auto at = [&](qsizetype i) {
        // at() reads by 0-based position. A record's items are its values in field order, with the
        // labels dropped.
        if (characters) return ScriptValue(characters->at(i));
        if (container.isList()) return container.list()[std::size_t(i)];
        return container.record()[std::size_t(i)].second;
    };
    const auto items = [&](qsizetype from, qsizetype to) {
        // The size of the new list is checked against maxListLength before any space is reserved,
        // so an over-long range fails with -108 straight away.
        checkListSize(std::size_t(to - from + 1));
        ScriptList list;
        list.reserve(std::size_t(to - from + 1));
        for (qsizetype i = from; i <= to; ++i) list.push_back(at(i));
        return ScriptValue(std::move(list));
    };
    const auto describe = [&](const QString& which) {
        return className + " " + which + " of " + shortPrinted(container);
    };
    switch (expr.selector) {
        case Selector::end:
        case Selector::beginning:
            // Asking for the beginning or end of an empty container raises -1728 rather than
            // reading position 0 or -1.
            if (size == 0)
                cantGet((expr.selector == Selector::end ? "end of " : "beginning of ") +
                        shortPrinted(container));
            return at(expr.selector == Selector::end ? size - 1 : 0);
        case Selector::index: {
            // The index can be any value that coerces to an integer, such as "2" or 2.0, and
            // negative indexes count from the end.
            const std::int64_t index = coerceToInteger(eval(*expr.items[0]));
            const qsizetype i = resolveIndex(index, size);
            if (i < 0) cantGet(describe(QString::number(index)));
            return at(i);
        }
        case Selector::range: {
            const std::int64_t from = coerceToInteger(eval(*expr.items[0]));
            const std::int64_t to = coerceToInteger(eval(*expr.items[1]));
            qsizetype a = resolveIndex(from, size);
            qsizetype b = resolveIndex(to, size);
            if (a < 0 || b < 0)
                cantGet(describe(QString::number(from) + " thru " + QString::number(to)));
            // Reversed bounds are swapped, so "items 3 thru 1" gives the same ascending list as
            // "items 1 thru 3".
            if (a > b) std::swap(a, b);
            // "text a thru b" yields one text through slice. Other classes, characters included,
            // yield a list.
            if (className == "text" && characters) return ScriptValue(characters->slice(a, b));
            return items(a, b);
        }
        case Selector::every:
            // Every element of an empty container is an empty list, not an error.
            return size == 0 ? ScriptValue(ScriptList{}) : items(0, size - 1);
        default:
            // Whose and the remaining selectors are not supported on text, lists or records.
            cantGet(describe("whose ..."));
    }
}

ScriptValue ScriptEvaluator::processElement(const Expr& expr) {
    // A process can be named inside a tell to System Events or to a process, or qualified
    // explicitly by System Events. Otherwise the lookup raises -1728.
    if (expr.container) {
        const ScriptValue container = eval(*expr.container);
        if (!container.isObject() || !isSystemEvents(container.object()))
            cantGet("process of " + shortPrinted(container));
    } else if (!systemEventsInScope()) {
        cantGet("process");
    }
    // byIndex fetches the process list again on each call, so an index refers to the list at that
    // moment. A miss carries System Events' error text.
    const auto byIndex = [&](std::int64_t index) {
        const auto processes = systemEvents_.processes();
        const qsizetype at = resolveIndex(index, qsizetype(processes.size()));
        if (at < 0)
            throw ScriptError(ScriptErrorNumber::noSuchObject,
                              SystemEvents::systemEventsError("Can't get application process " +
                                                              QString::number(index) + "."));
        return ScriptValue(processes[std::size_t(at)]);
    };
    switch (expr.selector) {
        case Selector::index: {
            const ScriptValue key = eval(*expr.items[0]);
            // A number selects by position. A process passes through unchanged, and an application
            // becomes a process specifier carrying its name and frontmost flag. Any other key is
            // treated as a name.
            if (key.isNumber()) return byIndex(coerceToInteger(key));
            auto process = makeScriptObject(ScriptObject::Kind::process);
            if (key.isObject() && (key.object().kind == ScriptObject::Kind::process ||
                                   key.object().kind == ScriptObject::Kind::application)) {
                const ScriptObject& object = key.object();
                if (object.kind == ScriptObject::Kind::process) return key;
                process->frontmost = object.frontmost;
                process->name = object.name;
                return ScriptValue(process);
            }
            // By name: a specifier, resolved when it is used.
            process->name = coerceToText(key);
            return ScriptValue(process);
        }
        case Selector::every:
        case Selector::whose:
        case Selector::firstWhose:
        case Selector::range: {
            ScriptList matches;
            const auto processes = systemEvents_.processes();
            // Process ranges are not swapped: a start after the end, or an index outside the list,
            // raises -1728 with System Events' message.
            if (expr.selector == Selector::range) {
                const qsizetype a = resolveIndex(coerceToInteger(eval(*expr.items[0])),
                                                 qsizetype(processes.size()));
                const qsizetype b = resolveIndex(coerceToInteger(eval(*expr.items[1])),
                                                 qsizetype(processes.size()));
                if (a < 0 || b < 0 || a > b)
                    throw ScriptError(ScriptErrorNumber::noSuchObject,
                                      SystemEvents::systemEventsError("Can't get processes."));
                for (qsizetype i = a; i <= b; ++i)
                    matches.push_back(ScriptValue(processes[std::size_t(i)]));
                return ScriptValue(std::move(matches));
            }
            for (const auto& process : processes) {
                const ScriptValue candidate(process);
                // Each candidate becomes the innermost tell target while the condition runs, so an
                // unqualified name or frontmost reads that candidate. Each test costs one step.
                if (expr.condition) {
                    tick();
                    TellGuard tell(*this, candidate);
                    if (!coerceToBoolean(eval(*expr.condition))) continue;
                }
                if (expr.selector == Selector::firstWhose) return candidate;
                matches.push_back(candidate);
            }
            // Reaching this point means first whose found no match.
            if (expr.selector == Selector::firstWhose)
                throw ScriptError(
                    ScriptErrorNumber::noSuchObject,
                    SystemEvents::systemEventsError("Can't get application process 1 whose ...."));
            // Every, or whose with any number of matches, returns a list, which may be empty.
            return ScriptValue(std::move(matches));
        }
        default:
            cantGet("process");
    }
}

}  // namespace Platform
