// Element expressions, lists and records.

#include "Platform/Scripting/ScriptGrammar.h"

namespace Platform {

using namespace Syntax;

const QStringList& ScriptGrammar::ordinals() {
    // The position plus one gives the index used by parseElement, so "third" selects 3.
    static const QStringList words{"first", "second",  "third",  "fourth", "fifth",
                                   "sixth", "seventh", "eighth", "ninth",  "tenth"};
    return words;
}

std::optional<ScriptGrammar::ElementClass> ScriptGrammar::elementClassAt(int ahead) const {
    // Returns the canonical class name, whether the word was plural, and how many tokens it spans.
    // Barred words never match. "application process(es)" spans two tokens and maps to "process";
    // a plain "application" returns nothing here.
    const ScriptToken& t = peek(ahead);
    if (t.kind != Kind::word || t.barred) return std::nullopt;
    const QString& w = t.lower;
    if (w == "item" || w == "items") return ElementClass{"item", w == "items", 1};
    if (w == "character" || w == "characters")
        return ElementClass{"character", w == "characters", 1};
    if (w == "process" || w == "processes") return ElementClass{"process", w == "processes", 1};
    if (w == "application" &&
        (isWord(peek(ahead + 1), "process") || isWord(peek(ahead + 1), "processes")))
        return ElementClass{"process", peek(ahead + 1).lower == "processes", 2};
    return std::nullopt;
}

// Whether the cursor starts an expression (for optional operands).
bool ScriptGrammar::atExpressionStart() const {
    // Barred words always count as a start. Reserved words count only if they are "my", "not",
    // "count" or "every". "-" counts so that negative operands are allowed, but "+" does not.
    const ScriptToken& t = peek();
    switch (t.kind) {
        case Kind::number:
        case Kind::text:
            return true;
        case Kind::symbol:
            return t.text == "(" || t.text == "{" || t.text == "-";
        case Kind::word:
            return t.barred || !reservedScriptWords().contains(t.lower) || t.lower == "my" ||
                   t.lower == "not" || t.lower == "count" || t.lower == "every";
        default:
            return false;
    }
}

bool ScriptGrammar::acceptOf() {
    // "in" is accepted as a synonym of "of", as in "item 1 in L".
    return acceptWord("of") || acceptWord("in");
}

// An element expression: "item 2 of L", "characters of s", "text 1 thru 3 of s",
// "first application process whose frontmost is true", "end of L", "process targetName".
ExprPtr ScriptGrammar::parseElement(ExprPtr container) {
    NestingGuard guard(*this);
    const int line = peek().line;
    auto e = make(Expr::Kind::element, line);
    QString ordinal;
    bool every = false;
    // "every", an ordinal or "last" is consumed before the class word, so "first item" and "every
    // character" both reach the class lookup.
    if (atWord("every")) {
        next();
        every = true;
    } else if (peek().kind == Kind::word && !peek().barred &&
               (ordinals().contains(peek().lower) || peek().lower == "last")) {
        ordinal = next().lower;
    }
    // "text i thru j" is read as a range only when no "every" or ordinal came before it, and
    // "thru" or "through" is required.
    if (atWord("text") && !every && ordinal.isEmpty()) {
        next();
        e->name = "text";
        e->selector = Selector::range;
        e->items.push_back(parseUnary(true));
        if (!acceptWord("thru") && !acceptWord("through")) expected("\"thru\"");
        e->items.push_back(parseUnary(true));
    } else {
        const auto element = elementClassAt(0);
        if (!element) expected("an element class");
        for (int i = 0; i < element->words; ++i) next();
        e->name = element->name;
        if (!ordinal.isEmpty()) {
            // "last" becomes -1 and any other ordinal becomes its one-based position, so "second"
            // gives 2.
            const int index = ordinal == "last" ? -1 : int(ordinals().indexOf(ordinal)) + 1;
            e->items.push_back(literal(ScriptValue(index), line));
            e->selector = Selector::index;
        } else if (every || element->plural) {
            e->selector = Selector::every;
            if (atExpressionStart() && !atWord("whose") && !atWord("where")) {
                // "items 2 thru 3"
                e->items.push_back(parseUnary(true));
                if (!acceptWord("thru") && !acceptWord("through")) expected("\"thru\"");
                e->items.push_back(parseUnary(true));
                e->selector = Selector::range;
            }
        } else {
            // A singular class needs an operand, an index or a name. A following "thru" turns it
            // into a range.
            if (!atExpressionStart()) expected("an index or name");
            e->items.push_back(parseUnary(true));
            e->selector = Selector::index;
            if (acceptWord("thru") || acceptWord("through")) {
                e->items.push_back(parseUnary(true));
                e->selector = Selector::range;
            }
        }
    }
    // depth is raised to cover the selector operands here; finish later adds the container and the
    // condition.
    for (auto& item : e->items) e->depth = std::max(e->depth, item->depth + 1);
    // A container passed in from a possessive ("L's item 2") takes priority; otherwise "of" or
    // "in" introduces one.
    if (container) {
        e->container = std::move(container);
    } else if (acceptOf()) {
        e->container = parsePostfix(false);
    }
    if (atWord("whose") || atWord("where")) {
        next();
        // "first item whose c" becomes firstWhose and drops its index operand of 1. "every" or a
        // plural becomes whose. Anything else, such as "last … whose" or a range, is a syntax
        // error.
        if (e->selector == Selector::index && !ordinal.isEmpty() && ordinal == "first") {
            e->selector = Selector::firstWhose;
            e->items.clear();
        } else if (e->selector == Selector::every) {
            e->selector = Selector::whose;
        } else {
            fail(ScriptErrorNumber::syntax, line,
                 "\"whose\" can only follow \"every\", a plural or \"first\".");
        }
        e->condition = parseExpression();
    }
    return finish(std::move(e));
}

ExprPtr ScriptGrammar::parseListOrRecord() {
    NestingGuard guard(*this);
    const int line = next().line;  // "{"
    // The brace is a record when the first entry is a selector part or a word followed by ":", as
    // in "{name: 1}"; otherwise it is a list. That choice holds for every entry, so each record
    // entry must be "label:" and each list entry must be unlabelled. "{}" is an empty list.
    const bool record = atSelectorPart() || (peek().kind == Kind::word && atSymbol(":", 1));
    auto e = make(record ? Expr::Kind::record : Expr::Kind::list, line);
    if (!atSymbol("}")) {
        do {
            if (record) {
                if (peek().kind != Kind::word) expected("a record label");
                const ScriptToken& label = next();
                e->labels.push_back(label.text);
                expectSymbol(":");
            }
            e->items.push_back(parseExpression());
        } while (acceptSymbol(","));
    }
    expectSymbol("}");
    for (auto& item : e->items) e->depth = std::max(e->depth, item->depth + 1);
    return finish(std::move(e));
}

}  // namespace Platform
