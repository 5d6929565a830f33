// Expressions: operators, coercions, calls and methods.

#include <cmath>
#include <limits>

#include "Platform/Scripting/FoundationBridge.h"
#include "Platform/Scripting/ScriptCoercion.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptEvaluator.h"

namespace Platform {

using namespace Syntax;

namespace {

bool fitsInteger(long double value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Dispatches on the expression kind. The DepthGuard lives for the whole call, so it is still held
// while every nested subexpression below this one is evaluated.
ScriptValue ScriptEvaluator::eval(const Expr& expr) {
    DepthGuard guard(*this);
    switch (expr.kind) {
        case Expr::Kind::literal:
            // A script makes its long texts with literals, joins and coercions; each is held
            // to the bound. Texts handed in as arguments are read as they are.
            if (expr.value.isText()) checkTextLength(expr.value.text().size());
            return expr.value;
        case Expr::Kind::variable:
            return lookup(expr.name);
        case Expr::Kind::myVariable: {
            // Script properties are keyed by the lowercased name, the same key execSet stores them
            // under, so "my Count" and "my count" find the same property.
            const auto found = properties_.constFind(expr.name.toLower());
            if (found == properties_.constEnd())
                throw ScriptError(ScriptErrorNumber::undefinedVariable,
                                  "The variable " + expr.name + " is not defined.");
            return *found;
        }
        case Expr::Kind::list:
            return evalList(expr);
        case Expr::Kind::record:
            return evalRecord(expr);
        case Expr::Kind::unary:
            return evalUnary(expr);
        case Expr::Kind::binary:
            return evalBinary(expr);
        case Expr::Kind::coerce:
            return evalCoerce(expr);
        case Expr::Kind::call:
            return evalCall(expr);
        case Expr::Kind::property:
            return evalProperty(expr);
        case Expr::Kind::element:
            return evalElement(expr);
        case Expr::Kind::count:
            // The counted operand is carried as the expression's first item.
            return evalCount(*expr.items[0]);
        case Expr::Kind::method:
            return evalMethod(expr);
        case Expr::Kind::currentApplication:
            // Each evaluation builds a new object rather than reusing one.
            return ScriptValue(makeScriptObject(ScriptObject::Kind::currentApplication));
        case Expr::Kind::application:
            return evalApplication(expr);
        case Expr::Kind::frontmostApplication: {
            // The frontmost application is an application object that has no name but carries the
            // frontmost flag. execActivate therefore brings it forward with setProcessFrontmost
            // instead of activating it by name.
            auto app = makeScriptObject(ScriptObject::Kind::application);
            app->frontmost = true;
            return ScriptValue(app);
        }
    }
    // Fallback for a kind the switch doesn't return from: it gives an empty value.
    return ScriptValue();
}

// The forms below stay out of eval(), which recurses once per level of an expression: their
// locals would otherwise widen each of its frames.

ScriptValue ScriptEvaluator::evalList(const Expr& expr) {
    // The size is checked from the literal's item count before any item is evaluated, so an
    // oversized list fails without running its items.
    checkListSize(expr.items.size());
    ScriptList items;
    for (const auto& item : expr.items) items.push_back(itemCopy(eval(*item)));
    return ScriptValue(std::move(items));
}

ScriptValue ScriptEvaluator::evalRecord(const Expr& expr) {
    ScriptFields fields;
    // A repeated label, compared without regard to case, overwrites the earlier field in place,
    // keeping that field's position and spelling. For example, {a:1, B:2, A:3} gives {a:3, B:2}.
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

ScriptValue ScriptEvaluator::evalUnary(const Expr& expr) {
    const ScriptValue operand = eval(*expr.items[0]);
    // Any operator other than "not" is taken as negation of the operand coerced to a number.
    if (expr.unaryOp == "not") return ScriptValue(!coerceToBoolean(operand));
    const ScriptValue number = coerceToNumberValue(operand);
    // The most negative int64 has no positive int64 counterpart, so it is negated as a real
    // instead. Every other integer stays an integer: -(5) gives -5.
    if (number.isInteger() && number.integer() != std::numeric_limits<std::int64_t>::min())
        return ScriptValue(-number.integer());
    return ScriptValue(-number.real());
}

ScriptValue ScriptEvaluator::evalCoerce(const Expr& expr) {
    ScriptValue value = coerceTo(eval(*expr.items[0]), expr.name);
    // A coercion can yield text of any length, so its result is held to the same bound as
    // literals.
    if (value.isText()) checkTextLength(value.text().size());
    return value;
}

ScriptValue ScriptEvaluator::evalApplication(const Expr& expr) {
    const ScriptValue name = eval(*expr.items[0]);
    // An application object passes through unchanged. Anything else is coerced to text and becomes
    // a new application with that name.
    if (name.isObject() && name.object().kind == ScriptObject::Kind::application) return name;
    auto app = makeScriptObject(ScriptObject::Kind::application);
    app->name = coerceToText(name);
    return ScriptValue(app);
}

ScriptValue ScriptEvaluator::evalBinary(const Expr& expr) {
    const BinaryOp op = expr.binaryOp;
    // "and" and "or" short-circuit: the right operand is evaluated only when the left doesn't
    // decide the result. Both operators always give a boolean, never one of the operands.
    if (op == BinaryOp::andOp) {
        if (!coerceToBoolean(eval(*expr.items[0]))) return ScriptValue(false);
        return ScriptValue(coerceToBoolean(eval(*expr.items[1])));
    }
    if (op == BinaryOp::orOp) {
        if (coerceToBoolean(eval(*expr.items[0]))) return ScriptValue(true);
        return ScriptValue(coerceToBoolean(eval(*expr.items[1])));
    }
    const ScriptValue a = eval(*expr.items[0]);
    const ScriptValue b = eval(*expr.items[1]);
    // Text containment is a case-insensitive substring test on the part coerced to text. A list
    // part must appear as a contiguous run of equal items: {1,2,3} contains {2,3} is true, but
    // {1,3} is false. A non-list part matches any single item. For records, every label of the
    // part must be present with an equal value. Any other pairing throws.
    const auto containsValue = [](const ScriptValue& container, const ScriptValue& part) {
        if (container.isText())
            return container.text().contains(coerceToText(part), Qt::CaseInsensitive);
        if (container.isList()) {
            const ScriptList& items = container.list();
            if (part.isList()) {
                const ScriptList& sub = part.list();
                if (sub.empty()) return true;
                // Writing the bound as i + sub.size() <= items.size() avoids unsigned underflow
                // when sub is longer than items. In that case no window exists and the result is
                // false.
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
        // The operands are swapped: "a is in b" means "b contains a".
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
                // A non-list b is compared as a one-item list. The size check below keeps
                // items.size() - sub.size() from underflowing. For ends with, items {1,2,3} and
                // sub {2,3} give offset 1.
                const ScriptList sub = b.isList() ? b.list() : ScriptList{b};
                if (sub.size() > items.size()) return ScriptValue(false);
                const std::size_t offset = starts ? 0 : items.size() - sub.size();
                for (std::size_t i = 0; i < sub.size(); ++i)
                    if (!valuesEqual(items[offset + i], sub[i])) return ScriptValue(false);
                return ScriptValue(true);
            }
            // A value of a that is neither text nor a list fails as a coercion to text.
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
    // Both operands are coerced to numbers first, so text or other values reach arithmetic only
    // through coercion.
    const ScriptValue x = coerceToNumberValue(a);
    const ScriptValue y = coerceToNumberValue(b);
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
                // Integer add, subtract and multiply are done in long double so overflow can be
                // seen instead of wrapping. A result outside the 32-bit range comes back as a
                // real: 2147483647 + 1 gives the real 2147483648.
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
            // The zero test uses real(), so integer 0 and 0.0 both fail. Division always gives a
            // real, even 6 / 3.
            if (y.real() == 0) divisionByZero();
            return ScriptValue(x.real() / y.real());
        case BinaryOp::integerDivide: {
            if (y.real() == 0) divisionByZero();
            // The quotient is truncated toward zero, so -7 div 2 gives -3. A quotient outside the
            // 32-bit range stays real.
            const double quotient = std::trunc(x.real() / y.real());
            if (!fitsInteger(quotient)) return ScriptValue(quotient);
            return ScriptValue(std::int64_t(quotient));
        }
        case BinaryOp::modulo: {
            if (y.real() == 0) divisionByZero();
            // Integer modulo follows C++ %, taking the sign of the dividend: -7 mod 2 gives -1.
            // fmod does the same for reals.
            if (integers) return ScriptValue(x.integer() % y.integer());
            return ScriptValue(std::fmod(x.real(), y.real()));
        }
        case BinaryOp::power:
            // Power always gives a real, even 2 ^ 3.
            return ScriptValue(std::pow(x.real(), y.real()));
        default:
            return ScriptValue();
    }
}

ScriptValue ScriptEvaluator::concatenate(const ScriptValue& a, const ScriptValue& b) {
    // Text on the left, or a Foundation string object, makes the result text, with the right side
    // coerced to text. The combined length is checked before joining. tick receives one unit per
    // 4096 characters, so a 10000-character result passes 2.
    if (a.isText() || (a.isObject() && a.object().kind == ScriptObject::Kind::foundationString)) {
        const QString left = coerceToText(a);
        const QString right = coerceToText(b);
        checkTextLength(left.size() + right.size());
        tick((left.size() + right.size()) / 4096);
        return ScriptValue(left + right);
    }
    // Two records merge. The fields of a keep their order, and b adds only labels that a lacks,
    // compared without case. On a clash a wins: {x:1} & {X:2, y:3} gives {x:1, y:3}.
    if (a.isRecord() && b.isRecord()) {
        ScriptFields fields = storedCopy(a, 0).record();
        for (const auto& [label, value] : b.record()) {
            bool present = false;
            for (const auto& field : fields)
                if (field.first.compare(label, Qt::CaseInsensitive) == 0) present = true;
            if (!present) fields.emplace_back(label, itemCopy(value));
        }
        return ScriptValue(std::move(fields));
    }
    // Every other pair builds a list. List operands are spliced item by item, and any other value
    // goes in as one item: 1 & {2,3} gives {1,2,3}. The size is checked before each operand is
    // added.
    ScriptList items;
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
    // tick receives one unit per 64 items of the result.
    tick(std::int64_t(items.size()) / 64);
    return ScriptValue(std::move(items));
}

ScriptValue ScriptEvaluator::evalCall(const Expr& expr) {
    ScriptList arguments;
    // The arguments are evaluated before the tell check below, so their side effects happen even
    // when the call then fails.
    for (const auto& item : expr.items) arguments.push_back(eval(*item));
    if (!expr.my) {
        // Inside a tell block a bare call goes to the application, which knows no such
        // command: the script's own handlers are reached with "my".
        if (const ScriptObject* app = innermostApplication()) {
            // A process or System Events target reports the error under the System Events
            // application name. Any other application reports under its own name.
            const QString name = app->kind == ScriptObject::Kind::process || isSystemEvents(*app)
                                     ? QString::fromLatin1(SystemEvents::applicationName)
                                     : app->name;
            throw ScriptError(ScriptErrorNumber::messageNotUnderstood,
                              name + " got an error: Can't continue " + expr.name + ".");
        }
    }
    const auto result = callHandler(expr.name, arguments);
    // A handler that returns nothing gives an empty value.
    return result.value_or(ScriptValue());
}

ScriptValue ScriptEvaluator::evalMethod(const Expr& expr) {
    // The receiver is evaluated first, then the arguments in order, before anything is sent.
    const ScriptValue receiver = eval(*expr.items[0]);
    std::vector<ScriptValue> arguments;
    for (std::size_t i = 1; i < expr.items.size(); ++i) arguments.push_back(eval(*expr.items[i]));
    const qsizetype colons = expr.name.count(':');
    // A selector with colons needs one argument per colon, so a two-colon name needs two
    // arguments. A name without colons isn't checked here.
    if (colons > 0 && qsizetype(arguments.size()) != colons)
        throw ScriptError(ScriptErrorNumber::parametersDoNotMatch,
                          "Wrong number of arguments for " + expr.name + ".");
    return FoundationBridge::send(receiver, expr.name, arguments);
}

}  // namespace Platform
