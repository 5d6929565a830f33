// Terms: literals, constants, names, calls and what follows a possessive.

#include "Platform/Scripting/ScriptGrammar.h"

namespace Platform {

using namespace Syntax;

ExprPtr ScriptGrammar::constant(const QString& name, int line) {
    return literal(ScriptValue::constant(name), line);
}

ExprPtr ScriptGrammar::parseTerm(bool indexPosition) {
    const ScriptToken& t = peek();
    const int line = t.line;
    switch (t.kind) {
        case Kind::number: {
            next();
            // Tokens flagged as integers become int64 values; all other numbers stay floating
            // point.
            if (t.integer) return literal(ScriptValue(std::int64_t(t.number)), line);
            return literal(ScriptValue(t.number), line);
        }
        case Kind::text:
            next();
            return literal(ScriptValue(t.text), line);
        case Kind::symbol:
            // Parentheses add no node, so they add no depth; only the nesting guard counts them.
            if (t.text == "(") {
                NestingGuard guard(*this);
                next();
                auto e = parseExpression();
                expectSymbol(")");
                return e;
            }
            if (t.text == "{") return parseListOrRecord();
            expected("expression");
        case Kind::word:
            break;
        default:
            expected("expression");
    }
    // A barred word skips every keyword check and goes straight to parseNamed, so a barred "count"
    // is an ordinary name.
    if (t.barred) return parseNamed(indexPosition);
    const QString& w = t.lower;

    if (w == "true" || w == "false") {
        next();
        return literal(ScriptValue(w == "true"), line);
    }
    if (w == "missing" && atWord("value", 1)) {
        next();
        next();
        return literal(ScriptValue::missing(), line);
    }
    if (w == "null") {
        next();
        return literal(ScriptValue::null(), line);
    }
    if (w == "pi") {
        next();
        return literal(ScriptValue(3.14159265358979), line);
    }
    static const std::pair<const char*, const char*> characterConstants[] = {
        {"quote", "\""}, {"tab", "\t"}, {"return", "\r"}, {"linefeed", "\n"}, {"space", " "}};
    for (const auto& [word, value] : characterConstants) {
        if (w == QLatin1String(word)) {
            next();
            return literal(ScriptValue(QString::fromLatin1(value)), line);
        }
    }
    if (w == "current" && atWord("application", 1)) {
        next();
        next();
        return make(Expr::Kind::currentApplication, line);
    }
    if (w == "frontmost" && atWord("application", 1)) {
        next();
        next();
        return make(Expr::Kind::frontmostApplication, line);
    }
    // "a reference to x" consumes its three words and returns x's own expression.
    if (w == "a" && atWord("reference", 1) && atWord("to", 2)) {
        // A reference is taken as the value it refers to when the property is read.
        next();
        next();
        next();
        return parseNestedPostfix();
    }
    if (w == "my") {
        next();
        if (peek().kind != Kind::word) expected("a handler or property name");
        const ScriptToken& nameToken = next();
        // "my f(…)" is a call only when "(" directly touches the name. Otherwise the name becomes
        // a myVariable and any "(" is left for the caller.
        if (atSymbol("(") && peek().start == nameToken.end) {
            auto e = make(Expr::Kind::call, line, parseArguments());
            e->name = nameToken.text;
            e->my = true;
            return finish(std::move(e));
        }
        auto e = make(Expr::Kind::myVariable, line);
        e->name = nameToken.text;
        return e;
    }
    // This accepts "count x", "count of x" and "number of x". The operand is a postfix, so "count
    // items of L" counts the element expression.
    if ((w == "count" || (w == "number" && atWord("of", 1)))) {
        next();
        acceptOf();
        std::vector<ExprPtr> items;
        items.push_back(parseNestedPostfix());
        return finish(make(Expr::Kind::count, line, std::move(items)));
    }
    // "end of L" and "beginning of L" build item elements with end or beginning selectors, which
    // checkAssignable accepts as targets.
    if ((w == "end" || w == "beginning") && atWord("of", 1)) {
        next();
        next();
        auto e = make(Expr::Kind::element, line);
        e->name = "item";
        e->selector = w == "end" ? Selector::end : Selector::beginning;
        e->container = parseNestedPostfix();
        return finish(std::move(e));
    }
    // "every", an ordinal, "last" or a class word found by elementClassAt starts an element.
    if (w == "every" || ordinals().contains(w) || w == "last" || elementClassAt(0))
        return parseElement(nullptr);
    if (w == "text" && !indexPosition && isTextElementStart()) return parseElement(nullptr);
    if (w == "application") {
        next();
        // An operand after "application" builds an application node; a bare "application" or
        // "application text" is the class constant.
        if (atExpressionStart() && !atWord("text")) {
            NestingGuard guard(*this);
            std::vector<ExprPtr> items;
            items.push_back(parseUnary(true));
            return finish(make(Expr::Kind::application, line, std::move(items)));
        }
        return constant("application", line);
    }
    // "command down" and the like are two-word constants. A bare modifier word is a constant only
    // inside "key down" or "key up"; otherwise it falls through to the checks below.
    if ((w == "command" || w == "option" || w == "control" || w == "shift")) {
        if (atWord("down", 1)) {
            next();
            next();
            return constant(w + " down", line);
        }
        if (modifierKeys_) {
            next();
            return constant(w, line);
        }
    }
    // Property words: "name of x", "class of x"; bare "frontmost" and "name" read the tell
    // target's property (or a variable of that name).
    static const QSet<QString> ofProperties{"class", "contents", "length", "id"};
    // These words are properties only when "of" follows; otherwise, for example, "length" becomes
    // a variable.
    if (ofProperties.contains(w) && atWord("of", 1)) {
        next();
        next();
        auto e = make(Expr::Kind::property, line);
        e->name = w;
        e->container = parseNestedPostfix();
        return finish(std::move(e));
    }
    // Without "of", the property has no container.
    if ((w == "bundle" && atWord("identifier", 1)) || (w == "unix" && atWord("id", 1)) ||
        w == "frontmost" || w == "name") {
        auto e = make(Expr::Kind::property, line);
        e->name = propertyNameAt();
        if (acceptWord("of")) e->container = parseNestedPostfix();
        return finish(std::move(e));
    }
    static const QSet<QString> classWords{"text",    "string", "integer", "real", "number",
                                          "boolean", "list",   "record",  "class"};
    // Class words that reach here become class constants, for example after "as" or "is".
    if (classWords.contains(w) || (w == "unicode" && atWord("text", 1))) {
        return constant(parseClassName(), line);
    }
    // Any other reserved word can't start an expression.
    if (reservedScriptWords().contains(w)) expected("expression");
    return parseNamed(indexPosition);
}

// "text i thru j": a word, number, parenthesis or minus after "text", then "thru" later.
bool ScriptGrammar::isTextElementStart() const {
    // Only the one token after "text" is examined; "thru" is checked later by parseElement.
    const ScriptToken& t = peek(1);
    if (t.kind == Kind::number) return true;
    if (t.kind == Kind::symbol) return t.text == "(" || t.text == "-";
    if (t.kind == Kind::word) return t.barred || !reservedScriptWords().contains(t.lower);
    return false;
}

// A plain name: a handler call "name(...)", a property "name of x", or a variable.
ExprPtr ScriptGrammar::parseNamed(bool indexPosition) {
    // A call needs "(" directly touching the name, so "f (x)" is the variable f followed by a
    // parenthesis. In index position, "of" is left for the element.
    const ScriptToken& t = next();
    const int line = t.line;
    if (atSymbol("(") && peek().start == t.end) {
        auto e = make(Expr::Kind::call, line, parseArguments());
        e->name = t.text;
        return finish(std::move(e));
    }
    if (!indexPosition && atWord("of")) {
        next();
        auto e = make(Expr::Kind::property, line);
        e->name = t.text;
        e->container = parseNestedPostfix();
        return finish(std::move(e));
    }
    auto e = make(Expr::Kind::variable, line);
    e->name = t.text;
    return e;
}

ExprPtr ScriptGrammar::parsePostfix(bool indexPosition) {
    auto e = parseTerm(indexPosition);
    // Possessives chain from left to right: "a's b's c" applies c to the result of "a's b".
    while (at(Kind::possessive)) {
        next();
        e = parseAfterPossessive(std::move(e));
    }
    return e;
}

ExprPtr ScriptGrammar::parseNestedPostfix() {
    // The guard counts each nested operand, so deep chains such as "count of count of …" hit the
    // nesting limit.
    NestingGuard guard(*this);
    return parsePostfix(false);
}

// What follows "x's": a method call, a property or an element.
ExprPtr ScriptGrammar::parseAfterPossessive(ExprPtr receiver) {
    // In "x's foo:1 bar:2", the selector parts join into the method name "foo:bar:", with items
    // {x, 1, 2}.
    const ScriptToken& t = peek();
    const int line = t.line;
    if (t.kind != Kind::word) expected("a property or method name");
    if (atSelectorPart()) {
        NestingGuard guard(*this);
        std::vector<ExprPtr> items;
        items.push_back(std::move(receiver));
        QString selector;
        while (atSelectorPart()) {
            selector += next().text + ":";
            next();  // the colon
            items.push_back(parseUnary(true));
        }
        auto e = make(Expr::Kind::method, line, std::move(items));
        e->name = selector;
        return finish(std::move(e));
    }
    // "x's f(a)" becomes a method with the receiver first and then the arguments. It needs "(" to
    // touch the name.
    if (atSymbol("(", 1) && peek(1).start == t.end) {
        const QString name = next().text;
        std::vector<ExprPtr> items;
        items.push_back(std::move(receiver));
        for (auto& argument : parseArguments()) items.push_back(std::move(argument));
        auto e = make(Expr::Kind::method, line, std::move(items));
        e->name = name;
        return finish(std::move(e));
    }
    if (elementClassAt(0)) return parseElement(std::move(receiver));
    auto e = make(Expr::Kind::property, line);
    e->name = propertyNameAt();
    e->container = std::move(receiver);
    return finish(std::move(e));
}

// A property name at the cursor, consumed: one word or "bundle identifier" / "unix id".
QString ScriptGrammar::propertyNameAt() {
    // The two-word names are checked first so that "bundle" or "unix" isn't taken alone.
    if (atWord("bundle") && atWord("identifier", 1)) {
        next();
        next();
        return "bundle identifier";
    }
    if (atWord("unix") && atWord("id", 1)) {
        next();
        next();
        return "unix id";
    }
    if (peek().kind != Kind::word) expected("a property name");
    return next().text;
}

std::vector<ExprPtr> ScriptGrammar::parseArguments() {
    // An empty "()" yields no arguments; otherwise the arguments are expressions separated by
    // commas.
    NestingGuard guard(*this);
    expectSymbol("(");
    std::vector<ExprPtr> arguments;
    if (!atSymbol(")")) {
        do {
            arguments.push_back(parseExpression());
        } while (acceptSymbol(","));
    }
    expectSymbol(")");
    return arguments;
}

}  // namespace Platform
