// Expressions, from the loosest operator to the tightest.

#include "Platform/Scripting/ScriptGrammar.h"

#include <algorithm>

namespace Platform {

using namespace Syntax;

ExprPtr ScriptGrammar::literal(ScriptValue value, int line) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::literal;
    e->value = std::move(value);
    e->line = line;
    return e;
}

// depth is one more than the deepest non-null item, so a node with no items has depth 1.
ExprPtr ScriptGrammar::make(Expr::Kind kind, int line, std::vector<ExprPtr> items) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->line = line;
    e->items = std::move(items);
    int depth = 0;
    for (const auto& item : e->items)
        if (item) depth = std::max(depth, item->depth);
    e->depth = depth + 1;
    return e;
}

ExprPtr ScriptGrammar::finish(ExprPtr e) {
    // Subtracting one recovers the depth of the items; the condition and container, which make
    // can't see, are then included. For example, items of depth 2 and a container of depth 4 give
    // a depth of 5. Anything over maxExprDepth fails at the expression's line.
    int depth = e->depth - 1;
    if (e->condition) depth = std::max(depth, e->condition->depth);
    if (e->container) depth = std::max(depth, e->container->depth);
    e->depth = depth + 1;
    if (e->depth > maxExprDepth)
        fail(ScriptErrorNumber::syntax, e->line, "The expression is nested too deeply.");
    return e;
}

ExprPtr ScriptGrammar::binary(BinaryOp op, ExprPtr lhs, ExprPtr rhs, int line) {
    std::vector<ExprPtr> items;
    items.push_back(std::move(lhs));
    items.push_back(std::move(rhs));
    // The left operand is items[0] and the right is items[1]; the line is the operator's own line.
    auto e = make(Expr::Kind::binary, line, std::move(items));
    e->binaryOp = op;
    return finish(std::move(e));
}

ExprPtr ScriptGrammar::parseExpression() {
    // Precedence from loosest to tightest: or, and, not, comparisons, as, &, + and -, * / div and
    // mod, ^, unary sign, then terms and possessives. Every binary level loops, so "a - b - c"
    // parses as (a - b) - c.
    return parseOr();
}

ExprPtr ScriptGrammar::parseOr() {
    auto lhs = parseAnd();
    while (atWord("or")) {
        const int line = next().line;
        lhs = binary(BinaryOp::orOp, std::move(lhs), parseAnd(), line);
    }
    return lhs;
}

ExprPtr ScriptGrammar::parseAnd() {
    auto lhs = parseNot();
    while (atWord("and")) {
        const int line = next().line;
        lhs = binary(BinaryOp::andOp, std::move(lhs), parseNot(), line);
    }
    return lhs;
}

ExprPtr ScriptGrammar::parseNot() {
    // "not" recurses into itself, and its operand is a comparison, so "not a = b" negates the
    // whole comparison and "not not x" nests two nodes.
    if (atWord("not")) {
        NestingGuard guard(*this);
        const int line = next().line;
        std::vector<ExprPtr> items;
        items.push_back(parseNot());
        auto e = make(Expr::Kind::unary, line, std::move(items));
        e->unaryOp = "not";
        return finish(std::move(e));
    }
    return parseComparison();
}

// A comparison operator at the cursor (consumed), or nothing.
std::optional<BinaryOp> ScriptGrammar::comparisonOperator() {
    // Symbols match only by their exact text. After "is" or "isn't", a following "not" negates the
    // operator, and "is" with none of the known continuations means equal.
    const ScriptToken& t = peek();
    if (t.kind == Kind::symbol) {
        static const std::pair<const char*, BinaryOp> symbols[] = {
            {"=", BinaryOp::equal},
            {"\u2260", BinaryOp::notEqual},
            {"<>", BinaryOp::notEqual},
            {"<", BinaryOp::less},
            {"<=", BinaryOp::lessOrEqual},
            {"\u2264", BinaryOp::lessOrEqual},
            {">", BinaryOp::greater},
            {">=", BinaryOp::greaterOrEqual},
            {"\u2265", BinaryOp::greaterOrEqual}};
        for (const auto& [symbol, op] : symbols) {
            if (t.text == QString::fromUtf8(symbol)) {
                next();
                return op;
            }
        }
        return std::nullopt;
    }
    if (t.kind != Kind::word || t.barred) return std::nullopt;
    if (t.lower == "is" || t.lower == "isn't") {
        next();
        const bool negated = t.lower == "isn't" || acceptWord("not");
        if (acceptWord("equal")) {
            expectWord("to");
            return negated ? BinaryOp::notEqual : BinaryOp::equal;
        }
        if (acceptWord("in")) return negated ? BinaryOp::isNotIn : BinaryOp::isIn;
        if (acceptWord("contained")) {
            expectWord("by");
            return negated ? BinaryOp::isNotIn : BinaryOp::isIn;
        }
        if (atWord("less") || atWord("greater")) {
            const bool less = next().lower == "less";
            expectWord("than");
            bool orEqual = false;
            // "or equal" is checked two tokens ahead, so "a is less than b or c" leaves "or" for
            // parseOr.
            if (atWord("or") && atWord("equal", 1)) {
                next();
                next();
                acceptWord("to");
                orEqual = true;
            }
            BinaryOp op = less ? (orEqual ? BinaryOp::lessOrEqual : BinaryOp::less)
                               : (orEqual ? BinaryOp::greaterOrEqual : BinaryOp::greater);
            // Negation flips an ordering to its complement: "is not less than" gives
            // greaterOrEqual and "isn't greater than or equal to" gives less.
            if (negated)
                op = op == BinaryOp::less          ? BinaryOp::greaterOrEqual
                     : op == BinaryOp::lessOrEqual ? BinaryOp::greater
                     : op == BinaryOp::greater     ? BinaryOp::lessOrEqual
                                                   : BinaryOp::less;
            return op;
        }
        return negated ? BinaryOp::notEqual : BinaryOp::equal;
    }
    if (t.lower == "equals") {
        next();
        return BinaryOp::equal;
    }
    if (t.lower == "contains") {
        next();
        return BinaryOp::contains;
    }
    // Only the negative forms exist here: "does not" or "doesn't", followed by "contain" or
    // "equal". A "does" without "not" fails in expectWord.
    if (t.lower == "does" || t.lower == "doesn't") {
        next();
        if (t.lower == "does") expectWord("not");
        if (acceptWord("contain")) return BinaryOp::notContains;
        if (acceptWord("equal")) return BinaryOp::notEqual;
        expected("\"contain\" or \"equal\"");
    }
    if ((t.lower == "starts" || t.lower == "begins" || t.lower == "start" || t.lower == "begin") &&
        atWord("with", 1)) {
        next();
        next();
        return BinaryOp::startsWith;
    }
    if (t.lower == "ends" && atWord("with", 1)) {
        next();
        next();
        return BinaryOp::endsWith;
    }
    // "comes before" maps to less and "comes after" maps to greater.
    if (t.lower == "comes" && (atWord("before", 1) || atWord("after", 1))) {
        next();
        return next().lower == "before" ? BinaryOp::less : BinaryOp::greater;
    }
    return std::nullopt;
}

ExprPtr ScriptGrammar::parseComparison() {
    // Comparisons chain from left to right, so "a < b = c" compares (a < b) with c. Each node
    // takes the line of its operator.
    auto lhs = parseAs();
    while (true) {
        const int line = peek().line;
        const auto op = comparisonOperator();
        if (!op) return lhs;
        lhs = binary(*op, std::move(lhs), parseAs(), line);
    }
}

QString ScriptGrammar::parseClassName() {
    // Type words map to canonical names, so "string" and "unicode text" both give "text". Any
    // other token fails, asking for a class name.
    const ScriptToken& t = peek();
    if (t.kind == Kind::word && !t.barred) {
        static const std::pair<const char*, const char*> names[] = {
            {"text", "text"},        {"string", "text"},   {"integer", "integer"},
            {"real", "real"},        {"number", "number"}, {"boolean", "boolean"},
            {"list", "list"},        {"record", "record"}, {"class", "class"},
            {"anything", "anything"}};
        if (t.lower == "unicode" && atWord("text", 1)) {
            next();
            next();
            return "text";
        }
        for (const auto& [word, name] : names) {
            if (t.lower == QLatin1String(word)) {
                next();
                return QString::fromLatin1(name);
            }
        }
    }
    expected("a class name");
}

ExprPtr ScriptGrammar::parseAs() {
    // "x as integer as text" coerces twice, from left to right. The coerce node holds its operand
    // in items and the target class in name.
    auto lhs = parseConcatenation();
    while (atWord("as")) {
        const int line = next().line;
        std::vector<ExprPtr> items;
        items.push_back(std::move(lhs));
        auto e = make(Expr::Kind::coerce, line, std::move(items));
        e->name = parseClassName();
        lhs = finish(std::move(e));
    }
    return lhs;
}

ExprPtr ScriptGrammar::parseConcatenation() {
    auto lhs = parseAdditive();
    while (atSymbol("&")) {
        const int line = next().line;
        lhs = binary(BinaryOp::concatenate, std::move(lhs), parseAdditive(), line);
    }
    return lhs;
}

ExprPtr ScriptGrammar::parseAdditive() {
    auto lhs = parseMultiplicative();
    while (atSymbol("+") || atSymbol("-")) {
        const bool add = peek().text == "+";
        const int line = next().line;
        lhs = binary(add ? BinaryOp::add : BinaryOp::subtract, std::move(lhs),
                     parseMultiplicative(), line);
    }
    return lhs;
}

ExprPtr ScriptGrammar::parseMultiplicative() {
    // "/" and "÷" both divide; "div" and "mod" are words, not symbols.
    auto lhs = parsePower();
    while (true) {
        BinaryOp op;
        if (atSymbol("*"))
            op = BinaryOp::multiply;
        else if (atSymbol("/") || atSymbol("\u00F7"))
            op = BinaryOp::divide;
        else if (atWord("div"))
            op = BinaryOp::integerDivide;
        else if (atWord("mod"))
            op = BinaryOp::modulo;
        else
            return lhs;
        const int line = next().line;
        lhs = binary(op, std::move(lhs), parsePower(), line);
    }
}

ExprPtr ScriptGrammar::parsePower() {
    // "^" is left-associative here and binds tighter than multiplication but looser than a sign.
    // So "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2 and "-2 ^ 2" is (-2) ^ 2.
    auto lhs = parseUnary(false);
    while (atSymbol("^")) {
        const int line = next().line;
        lhs = binary(BinaryOp::power, std::move(lhs), parseUnary(false), line);
    }
    return lhs;
}

// indexPosition: right after an element class ("item i of L"), where a plain word must not
// swallow the "of" that belongs to the element.
ExprPtr ScriptGrammar::parseUnary(bool indexPosition) {
    // Unary plus builds no node and returns its operand unchanged; minus builds a unary node.
    // indexPosition is passed down, so "item -i of L" still leaves "of" to the element.
    if (atSymbol("-") || atSymbol("+")) {
        NestingGuard guard(*this);
        const QString op = peek().text;
        const int line = next().line;
        std::vector<ExprPtr> items;
        items.push_back(parseUnary(indexPosition));
        if (op == "+") return std::move(items[0]);
        auto e = make(Expr::Kind::unary, line, std::move(items));
        e->unaryOp = "-";
        return finish(std::move(e));
    }
    return parsePostfix(indexPosition);
}

}  // namespace Platform
