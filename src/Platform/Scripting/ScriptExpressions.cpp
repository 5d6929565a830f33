/*
 * Evaluates parsed expression trees: eval opens a depth guard around every node and bounds any
 * text it returns, and evalNode dispatches on the node kind to literals, variables, lists,
 * records, operators, coercions, calls, properties, elements and application objects. Binary
 * operators short-circuit "and" and "or", handle comparison and containment here, and hand number
 * work to evalArithmetic and joins to concatenate. Elements of texts, lists and records are read
 * in place, while application, process and System Events objects are answered through the
 * systemEvents_ helper and the Foundation bridge. List size, text length and work (tick) are
 * checked at the points where results grow.
 */
#include <cmath>
#include <limits>

#include "Platform/Scripting/FoundationBridge.h"
#include "Platform/Scripting/ScriptCoercion.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptEvaluator.h"

namespace Platform {

using namespace Syntax;

namespace {

// Always throws noSuchObject with "Can't get <what>."; being noreturn lets value-returning callers
// such as propertyOf end on it without a return.
[[noreturn]] void cantGet(const QString& what) {
    throw ScriptError(ScriptErrorNumber::noSuchObject, "Can't get " + what + ".");
}

// Long values are cut in messages, so an error about a long text stays readable.
QString shortPrinted(const ScriptValue& value) {
    QString text = value.printed();
    // A 250-character text prints as its first 200 characters plus one ellipsis character.
    if (text.size() > 200) text = text.left(200) + "\u2026";
    return text;
}

// Only the kind is set; callers fill in name or frontmost afterwards.
std::shared_ptr<ScriptObject> makeObject(ScriptObject::Kind kind) {
    auto object = std::make_shared<ScriptObject>();
    object->kind = kind;
    return object;
}

// The bound is the 32-bit range even though integers are held as int64: 2147483647 + 1 =
// 2147483648 fails here, so that sum becomes a real.
bool fitsInteger(long double value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

ScriptValue ScriptEvaluator::eval(const Expr& expr) {
    // Every nested evaluation passes through eval, so the guard counts each level of the tree.
    DepthGuard guard(*this);
    ScriptValue value = evalNode(expr);
    // Texts come from literals, joins, coercions and the bridge; none may outgrow the bound.
    if (value.isText()) checkTextLength(value.text().size());
    return value;
}

ScriptValue ScriptEvaluator::evalNode(const Expr& expr) {
    switch (expr.kind) {
        case Expr::Kind::literal:
            return expr.value;
        case Expr::Kind::variable:
            return lookup(expr.name);
        case Expr::Kind::myVariable: {
            // Script properties are stored under lowercase names, so "my Count" and "my count"
            // reach the same one.
            const auto found = properties_.constFind(expr.name.toLower());
            if (found == properties_.constEnd())
                throw ScriptError(ScriptErrorNumber::undefinedVariable,
                                  "The variable " + expr.name + " is not defined.");
            return *found;
        }
        case Expr::Kind::list: {
            // The size is checked from the literal's item count before any item is evaluated.
            checkListSize(expr.items.size());
            ScriptList items;
            for (const auto& item : expr.items) items.push_back(itemCopy(eval(*item)));
            return ScriptValue(std::move(items));
        }
        case Expr::Kind::record: {
            ScriptFields fields;
            // A repeated label, compared without case, overwrites the earlier field in place and
            // keeps its spelling and position: {a:1, A:2} gives {a:2}.
            for (std::size_t i = 0; i < expr.items.size(); ++i) {
                ScriptValue value = itemCopy(eval(*expr.items[i]));
                bool replaced = false;
                for (auto& field : fields) {
                    if (field.first.compare(expr.labels[i], Qt::CaseInsensitive) == 0) {
                        field.second = value;
                        replaced = true;
                    }
                }
                if (!replaced) fields.emplace_back(expr.labels[i], value);
            }
            return ScriptValue(std::move(fields));
        }
        case Expr::Kind::unary: {
            const ScriptValue operand = eval(*expr.items[0]);
            // Only "not" is checked by name; any other unary operator is taken as negation.
            if (expr.unaryOp == "not") return ScriptValue(!coerceToBoolean(operand));
            const ScriptValue number = coerceToNumberValue(operand);
            // The smallest int64 has no int64 negation, so it is negated as a real instead of
            // overflowing.
            if (number.isInteger() && number.integer() != std::numeric_limits<std::int64_t>::min())
                return ScriptValue(-number.integer());
            return ScriptValue(-number.real());
        }
        case Expr::Kind::binary:
            return evalBinary(expr);
        case Expr::Kind::coerce:
            return coerceTo(eval(*expr.items[0]), expr.name);
        case Expr::Kind::call:
            return evalCall(expr);
        case Expr::Kind::property:
            return evalProperty(expr);
        case Expr::Kind::element:
            return evalElement(expr);
        case Expr::Kind::count:
            return evalCount(*expr.items[0]);
        case Expr::Kind::method:
            return evalMethod(expr);
        case Expr::Kind::currentApplication:
            return ScriptValue(makeObject(ScriptObject::Kind::currentApplication));
        case Expr::Kind::application: {
            const ScriptValue name = eval(*expr.items[0]);
            // An application object passes through unchanged; anything else is coerced to text and
            // used as the name.
            if (name.isObject() && name.object().kind == ScriptObject::Kind::application)
                return name;
            auto app = makeObject(ScriptObject::Kind::application);
            app->name = coerceToText(name);
            return ScriptValue(app);
        }
        case Expr::Kind::frontmostApplication: {
            auto app = makeObject(ScriptObject::Kind::application);
            app->frontmost = true;
            return ScriptValue(app);
        }
    }
    // Reached only for a kind the switch does not list; the result is an empty value.
    return ScriptValue();
}

ScriptValue ScriptEvaluator::evalBinary(const Expr& expr) {
    const BinaryOp op = expr.binaryOp;
    // The right operand is evaluated only when the left one does not decide the result, and the
    // result is always a boolean.
    if (op == BinaryOp::andOp) {
        if (!coerceToBoolean(eval(*expr.items[0]))) return ScriptValue(false);
        return ScriptValue(coerceToBoolean(eval(*expr.items[1])));
    }
    if (op == BinaryOp::orOp) {
        if (coerceToBoolean(eval(*expr.items[0]))) return ScriptValue(true);
        return ScriptValue(coerceToBoolean(eval(*expr.items[1])));
    }
    // Every other operator evaluates both operands, left first.
    const ScriptValue a = eval(*expr.items[0]);
    const ScriptValue b = eval(*expr.items[1]);
    // Text containment is case-insensitive on the part coerced to text. A list with a list part
    // looks for a contiguous run ({1,2,3} contains {2,3} is true, {1,3} is false), and any other
    // part needs one equal item. A record part needs each of its labels present with an equal
    // value.
    const auto containsValue = [](const ScriptValue& container, const ScriptValue& part) {
        if (container.isText())
            return container.text().contains(coerceToText(part), Qt::CaseInsensitive);
        if (container.isList()) {
            const ScriptList& items = container.list();
            if (part.isList()) {
                const ScriptList& sub = part.list();
                // An empty list is contained in any list, even an empty one.
                if (sub.empty()) return true;
                // Written as i + size <= size so that a part longer than the list runs no
                // iterations instead of underflowing: 3 items and a 2-item part try i = 0 and 1.
                for (std::size_t i = 0; i + sub.size() <= items.size(); ++i) {
                    bool all = true;
                    for (std::size_t j = 0; j < sub.size() && all; ++j)
                        all = valuesEqual(items[i + j], sub[j]);
                    if (all) return true;
                }
                return false;
            }
            for (const auto& item : items)
                if (valuesEqual(item, part)) return true;
            return false;
        }
        if (container.isRecord() && part.isRecord()) {
            for (const auto& [label, value] : part.record()) {
                bool found = false;
                for (const auto& [other, otherValue] : container.record())
                    if (other.compare(label, Qt::CaseInsensitive) == 0 &&
                        valuesEqual(value, otherValue))
                        found = true;
                if (!found) return false;
            }
            return true;
        }
        // Containers other than text, list or record (or a record with a non-record part) raise a
        // coercion error.
        throwCantMake(part, container.className());
    };
    switch (op) {
        case BinaryOp::equal:
            return ScriptValue(valuesEqual(a, b));
        case BinaryOp::notEqual:
            return ScriptValue(!valuesEqual(a, b));
        case BinaryOp::less:
            return ScriptValue(compareValues(a, b) < 0);
        case BinaryOp::lessOrEqual:
            return ScriptValue(compareValues(a, b) <= 0);
        case BinaryOp::greater:
            return ScriptValue(compareValues(a, b) > 0);
        case BinaryOp::greaterOrEqual:
            return ScriptValue(compareValues(a, b) >= 0);
        case BinaryOp::contains:
            return ScriptValue(containsValue(a, b));
        case BinaryOp::notContains:
            return ScriptValue(!containsValue(a, b));
        // "a is in b" is "b contains a", so the operands are swapped.
        case BinaryOp::isIn:
            return ScriptValue(containsValue(b, a));
        case BinaryOp::isNotIn:
            return ScriptValue(!containsValue(b, a));
        case BinaryOp::startsWith:
        case BinaryOp::endsWith: {
            const bool starts = op == BinaryOp::startsWith;
            if (a.isText()) {
                const QString part = coerceToText(b);
                return ScriptValue(starts ? a.text().startsWith(part, Qt::CaseInsensitive)
                                          : a.text().endsWith(part, Qt::CaseInsensitive));
            }
            if (a.isList()) {
                const ScriptList& items = a.list();
                // A single value counts as a one-item list, so {1,2} starts with 1 is true.
                const ScriptList sub = b.isList() ? b.list() : ScriptList{b};
                // The size test must come first: for ends with, items.size() - sub.size() would
                // wrap around if the part were longer.
                if (sub.size() > items.size()) return ScriptValue(false);
                // For ends with on 5 items and a 2-item part the offset is 3, so indexes 3 and 4
                // are compared.
                const std::size_t offset = starts ? 0 : items.size() - sub.size();
                for (std::size_t i = 0; i < sub.size(); ++i)
                    if (!valuesEqual(items[offset + i], sub[i])) return ScriptValue(false);
                return ScriptValue(true);
            }
            throwCantMake(a, "text");
        }
        case BinaryOp::concatenate:
            return concatenate(a, b);
        default:
            return evalArithmetic(op, a, b);
    }
}

ScriptValue ScriptEvaluator::evalArithmetic(BinaryOp op, const ScriptValue& a,
                                            const ScriptValue& b) {
    const ScriptValue x = coerceToNumberValue(a);
    const ScriptValue y = coerceToNumberValue(b);
    // Integer results are possible only when both operands coerced to integers.
    const bool integers = x.isInteger() && y.isInteger();
    const auto divisionByZero = [&] {
        throw ScriptError(ScriptErrorNumber::divisionByZero,
                          "Can't divide " + x.printed() + " by zero.");
    };
    switch (op) {
        case BinaryOp::add:
        case BinaryOp::subtract:
        case BinaryOp::multiply: {
            if (integers) {
                // Computing in long double lets the range check see the true value before any
                // narrowing: 65536 * 65536 = 4294967296 does not fit, so it becomes a real.
                const long double l = x.integer();
                const long double r = y.integer();
                const long double result = op == BinaryOp::add        ? l + r
                                           : op == BinaryOp::subtract ? l - r
                                                                      : l * r;
                if (fitsInteger(result)) return ScriptValue(std::int64_t(result));
                return ScriptValue(double(result));
            }
            const double l = x.real();
            const double r = y.real();
            return ScriptValue(op == BinaryOp::add        ? l + r
                               : op == BinaryOp::subtract ? l - r
                                                          : l * r);
        }
        case BinaryOp::divide:
            // The zero test is made on the real value, so both 0 and 0.0 raise the error; "/"
            // always gives a real, so 6 / 3 gives 2.0.
            if (y.real() == 0) divisionByZero();
            return ScriptValue(x.real() / y.real());
        case BinaryOp::integerDivide: {
            if (y.real() == 0) divisionByZero();
            // Truncation goes toward zero: -7 div 2 is -3.5 before truncation, so the result is
            // -3. A quotient outside the 32-bit range stays real.
            const double quotient = std::trunc(x.real() / y.real());
            if (!fitsInteger(quotient)) return ScriptValue(quotient);
            return ScriptValue(std::int64_t(quotient));
        }
        case BinaryOp::modulo: {
            // The test must precede %, because integer % by zero is undefined in C++.
            if (y.real() == 0) divisionByZero();
            // The result takes the sign of the dividend in both branches: -7 mod 2 is -1.
            if (integers) return ScriptValue(x.integer() % y.integer());
            return ScriptValue(std::fmod(x.real(), y.real()));
        }
        case BinaryOp::power:
            // The power is always real, so 2 ^ 3 gives 8.0.
            return ScriptValue(std::pow(x.real(), y.real()));
        default:
            return ScriptValue();
    }
}

ScriptValue ScriptEvaluator::concatenate(const ScriptValue& a, const ScriptValue& b) {
    // The left operand decides the kind of join: "a" & 1 gives "a1", but 1 & "a" falls through to
    // the list branch and gives {1, "a"}.
    if (a.isText() || (a.isObject() && a.object().kind == ScriptObject::Kind::foundationString)) {
        const QString left = coerceToText(a);
        const QString right = coerceToText(b);
        // The combined length is checked before the joined string is built; tick charges one unit
        // per 4096 characters joined.
        checkTextLength(left.size() + right.size());
        tick((left.size() + right.size()) / 4096);
        return ScriptValue(left + right);
    }
    if (a.isRecord() && b.isRecord()) {
        // The left record's fields win, and only labels it lacks are added from the right: {a:1} &
        // {a:2, b:3} gives {a:1, b:3}.
        ScriptFields fields = storedCopy(a, 0).record();
        for (const auto& [label, value] : b.record()) {
            bool present = false;
            for (const auto& field : fields)
                if (field.first.compare(label, Qt::CaseInsensitive) == 0) present = true;
            if (!present) fields.emplace_back(label, itemCopy(value));
        }
        return ScriptValue(std::move(fields));
    }
    ScriptList items;
    // A list operand is flattened one level and any other value is added as one item, so {1,2} & 3
    // gives {1,2,3}. The size is checked before each addition.
    const auto append = [&](const ScriptValue& value) {
        if (value.isList()) {
            checkListSize(items.size() + value.list().size());
            for (const auto& item : value.list()) items.push_back(itemCopy(item));
        } else {
            checkListSize(items.size() + 1);
            items.push_back(itemCopy(value));
        }
    };
    append(a);
    append(b);
    // One tick for every 64 items in the result.
    tick(std::int64_t(items.size()) / 64);
    return ScriptValue(std::move(items));
}

ScriptValue ScriptEvaluator::evalCall(const Expr& expr) {
    ScriptList arguments;
    // Arguments are evaluated before the tell check, so their effects and errors come first.
    for (const auto& item : expr.items) arguments.push_back(eval(*item));
    if (!expr.my) {
        // Inside a tell block a bare call goes to the application, which knows no such
        // command: the script's own handlers are reached with "my".
        if (const ScriptObject* app = innermostApplication()) {
            // Processes and System Events itself are reported under the System Events name, and
            // other applications under their own name.
            const QString name = app->kind == ScriptObject::Kind::process || isSystemEvents(*app)
                                     ? QString::fromLatin1(SystemEvents::applicationName)
                                     : app->name;
            throw ScriptError(ScriptErrorNumber::messageNotUnderstood,
                              name + " got an error: Can't continue " + expr.name + ".");
        }
    }
    const auto result = callHandler(expr.name, arguments);
    // A handler that returns nothing yields an empty value.
    return result.value_or(ScriptValue());
}

ScriptValue ScriptEvaluator::evalMethod(const Expr& expr) {
    const ScriptValue receiver = eval(*expr.items[0]);
    std::vector<ScriptValue> arguments;
    for (std::size_t i = 1; i < expr.items.size(); ++i) arguments.push_back(eval(*expr.items[i]));
    // With at least one colon, the selector's colon count must equal the argument count
    // ("foo:bar:" needs two). A selector without colons is sent with whatever arguments were
    // given.
    const qsizetype colons = expr.name.count(':');
    if (colons > 0 && qsizetype(arguments.size()) != colons)
        throw ScriptError(ScriptErrorNumber::parametersDoNotMatch,
                          "Wrong number of arguments for " + expr.name + ".");
    return FoundationBridge::send(receiver, expr.name, arguments);
}

ScriptValue ScriptEvaluator::evalProperty(const Expr& expr) {
    // An explicit container wins. Otherwise a known object property name is read from the
    // innermost tell target when that target is an object, and anything else is a variable.
    if (expr.container) return propertyOf(eval(*expr.container), expr.name);
    if (isObjectProperty(expr.name.toLower())) {
        if (const ScriptValue* target = innermostTarget(); target && target->isObject())
            return propertyOf(*target, expr.name);
    }
    return lookup(expr.name);
}

ScriptValue ScriptEvaluator::propertyOf(const ScriptValue& target, const QString& writtenName) {
    const QString name = writtenName.toLower();
    // "class" and "contents" work on any value; "length" works only on texts, lists and records.
    if (name == "class") return ScriptValue::constant(target.className());
    if (name == "contents") return target;
    if (name == "length" && (target.isText() || target.isList() || target.isRecord()))
        return count(target);
    if (target.isRecord()) {
        // Labels match without case, and the first match wins; a missing label falls through to
        // cantGet.
        for (const auto& [label, value] : target.record())
            if (label.compare(name, Qt::CaseInsensitive) == 0) return value;
        cantGet(writtenName + " of " + shortPrinted(target));
    }
    if (target.isObject()) {
        const ScriptObject& object = target.object();
        switch (object.kind) {
            case ScriptObject::Kind::currentApplication:
                // Current application properties come from the Foundation bridge only for scripts
                // that use Foundation; otherwise the read fails below.
                if (script_.usesFoundation) {
                    if (auto value = FoundationBridge::currentApplicationProperty(name))
                        return *value;
                }
                break;
            case ScriptObject::Kind::application:
                // A frontmost application object is read as a process.
                if (object.frontmost) return systemEvents_.processProperty(object, name);
                if (isSystemEvents(object)) {
                    // Access is checked before System Events answers. It reports only its name and
                    // a frontmost of false; other names fail.
                    systemEvents_.ensureAccess();
                    if (name == "name") return ScriptValue(object.name);
                    if (name == "frontmost") return ScriptValue(false);
                    break;
                }
                if (name == "name") return ScriptValue(object.name);
                // Frontmost is asked of System Events by the application's name.
                if (name == "frontmost")
                    return ScriptValue(systemEvents_.isApplicationFrontmost(object.name));
                break;
            case ScriptObject::Kind::process:
                return systemEvents_.processProperty(object, name);
            default:
                break;
        }
    }
    // Every combination not answered above ends here.
    cantGet(writtenName + " of " + shortPrinted(target));
}

void ScriptEvaluator::setPropertyOf(const ScriptValue& target, const QString& name,
                                    const ScriptValue& value) {
    if (target.isRecord()) {
        // An existing label, matched without case, is updated in place and keeps its spelling; a
        // new label is appended as the last field.
        for (auto& [label, field] : target.record()) {
            if (label.compare(name, Qt::CaseInsensitive) == 0) {
                field = itemCopy(value, target.level());
                return;
            }
        }
        target.record().emplace_back(name, itemCopy(value, target.level()));
        return;
    }
    // On objects only "frontmost" can be set.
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
        // For a plain application, true activates it and false does nothing.
        if (object.kind == ScriptObject::Kind::application) {
            if (front) systemEvents_.activateApplication(object.name);
            return;
        }
    }
    // Every other target or property raises cantSet.
    throw ScriptError(
        ScriptErrorNumber::cantSet,
        "Can't set " + name + " of " + shortPrinted(target) + " to " + shortPrinted(value) + ".");
}

// Maps 1-based and negative-from-end indexes to 0-based ones. With size 5: 1→0, 5→4, -1→4, -5→0,
// while 0, 6 and -6 give -1, which callers treat as missing.
qsizetype ScriptEvaluator::resolveIndex(std::int64_t index, qsizetype size) {
    if (index > 0 && index <= size) return qsizetype(index - 1);
    if (index < 0 && -index <= size) return size + qsizetype(index);
    return -1;
}

ScriptValue ScriptEvaluator::count(const ScriptValue& value) {
    // Texts are counted by the characters_ helper's size rather than by QString code units.
    if (value.isText()) return ScriptValue(std::int64_t(characters_.of(value.text())->size()));
    if (value.isList()) return ScriptValue(std::int64_t(value.list().size()));
    if (value.isRecord()) return ScriptValue(std::int64_t(value.record().size()));
    if (value.isObject() && value.object().kind == ScriptObject::Kind::foundationDictionary)
        return ScriptValue(std::int64_t(value.object().dictionary->size()));
    if (value.isObject() && isSystemEvents(value.object()))
        return ScriptValue(std::int64_t(systemEvents_.processes().size()));
    // Any other value counts as one.
    return ScriptValue(1);
}

ScriptValue ScriptEvaluator::evalCount(const Expr& operand) {
    // "count of characters of t" and "count of items of L" count in place instead of making
    // the list they name.
    if (operand.kind == Expr::Kind::element && operand.selector == Selector::every &&
        operand.container && operand.name != "process") {
        const ScriptValue container = eval(*operand.container);
        if (container.isText() ||
            ((container.isList() || container.isRecord()) && operand.name == "item"))
            return count(container);
        // Other combinations go through elementOf, which raises the error for them.
        return count(elementOf(operand, container));
    }
    return count(eval(operand));
}

ScriptValue ScriptEvaluator::evalElement(const Expr& expr) {
    // Process elements may appear without a container; all other classes need one.
    if (expr.name == "process") return processElement(expr);
    if (!expr.container) cantGet(expr.name + "s");
    return elementOf(expr, eval(*expr.container));
}

ScriptValue ScriptEvaluator::elementOf(const Expr& expr, const ScriptValue& container) {
    const QString& className = expr.name;
    // Elements are read where they are, so one element of a long text or list costs no more
    // than one of a short one.
    std::shared_ptr<const TextCharacters> characters;
    qsizetype size = 0;
    // A text container gives its character count whatever class is named; lists and records take
    // part only for "item".
    if (container.isText()) {
        characters = characters_.of(container.text());
        size = characters->size();
    } else if ((container.isList() || container.isRecord()) && className == "item") {
        size = qsizetype(container.isList() ? container.list().size() : container.record().size());
    } else {
        cantGet(className + " of " + shortPrinted(container));
    }
    // A record's item is the field's value; its label is dropped.
    const auto at = [&](qsizetype i) {
        if (characters) return ScriptValue(characters->at(i));
        if (container.isList()) return container.list()[std::size_t(i)];
        return container.record()[std::size_t(i)].second;
    };
    const auto items = [&](qsizetype from, qsizetype to) {
        // The size of a range result is checked before the list is reserved.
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
            // An empty container has no beginning or end item, so both raise an error.
            if (size == 0)
                cantGet((expr.selector == Selector::end ? "end of " : "beginning of ") +
                        shortPrinted(container));
            return at(expr.selector == Selector::end ? size - 1 : 0);
        case Selector::index: {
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
            // Both ends are resolved before swapping, so reversed ranges work: with size 5, -1
            // thru 2 gives a=4, b=1, swapped to items 2 through 5.
            if (a > b) std::swap(a, b);
            // "text i thru j" of a text returns one text slice; other classes return a list of
            // items.
            if (className == "text" && characters) return ScriptValue(characters->slice(a, b));
            return items(a, b);
        }
        case Selector::every:
            // Every element of an empty container is an empty list rather than an error.
            return size == 0 ? ScriptValue(ScriptList{}) : items(0, size - 1);
        default:
            // "whose" and other selectors are not answered for texts, lists or records.
            cantGet(describe("whose ..."));
    }
}

ScriptValue ScriptEvaluator::processElement(const Expr& expr) {
    // The container must be System Events itself; a bare "process" needs System Events in scope.
    if (expr.container) {
        const ScriptValue container = eval(*expr.container);
        if (!container.isObject() || !isSystemEvents(container.object()))
            cantGet("process of " + shortPrinted(container));
    } else if (!systemEventsInScope()) {
        cantGet("process");
    }
    const auto byIndex = [&](std::int64_t index) {
        // The process list is fetched again on each index lookup.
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
            // A number selects by position. A process key is returned as it is, and an application
            // key becomes a process with its name and frontmost flag.
            if (key.isNumber()) return byIndex(coerceToInteger(key));
            auto process = makeObject(ScriptObject::Kind::process);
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
            // Unlike elementOf, a reversed range is not swapped here; a start after the end raises
            // the error.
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
                if (expr.condition) {
                    // Each tested candidate costs one tick. The TellGuard makes the candidate the
                    // innermost target, so a bare property such as frontmost in the condition is
                    // read from it.
                    tick();
                    TellGuard tell(*this, candidate);
                    if (!coerceToBoolean(eval(*expr.condition))) continue;
                }
                // "first ... whose" returns the first match; when nothing matches, the error below
                // is raised.
                if (expr.selector == Selector::firstWhose) return candidate;
                matches.push_back(candidate);
            }
            if (expr.selector == Selector::firstWhose)
                throw ScriptError(
                    ScriptErrorNumber::noSuchObject,
                    SystemEvents::systemEventsError("Can't get application process 1 whose ...."));
            return ScriptValue(std::move(matches));
        }
        default:
            // Selectors not listed here, such as beginning or end, cannot be used on processes.
            cantGet("process");
    }
}

}  // namespace Platform
