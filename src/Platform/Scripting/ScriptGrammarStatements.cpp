// Simple statements.

#include "Platform/Scripting/ScriptGrammar.h"

namespace Platform {

using namespace Syntax;

StmtPtr ScriptGrammar::makeStmt(Stmt::Kind kind, int line) {
    // The statement starts with empty exprs and blocks; callers fill them.
    auto stmt = std::make_unique<Stmt>();
    stmt->kind = kind;
    stmt->line = line;
    return stmt;
}

StmtPtr ScriptGrammar::parseOptionalOperand(Stmt::Kind kind, int line) {
    // The keyword is consumed, and an operand is parsed only if the line goes on, so a bare
    // "return" has no exprs.
    next();
    auto stmt = makeStmt(kind, line);
    if (!atStatementEnd()) stmt->exprs.push_back(parseExpression());
    return stmt;
}

StmtPtr ScriptGrammar::parseStatement() {
    // Dispatch is on the first unbarred word. Barred words and anything not listed fall through to
    // an expression statement.
    const ScriptToken& t = peek();
    const int line = t.line;
    if (t.kind == Kind::word && !t.barred) {
        const QString& w = t.lower;
        if (w == "set" || w == "copy") {
            next();
            auto stmt = makeStmt(w == "set" ? Stmt::Kind::set : Stmt::Kind::copy, line);
            // Both "set t to v" and "copy v to t" end with the target in exprs[0] and the value in
            // exprs[1]. copy parses in source order and then swaps.
            if (w == "set") {
                stmt->exprs.push_back(parsePostfix(false));
                expectWord("to");
                stmt->exprs.push_back(parseExpression());
            } else {
                stmt->exprs.push_back(parseExpression());
                expectWord("to");
                stmt->exprs.push_back(parsePostfix(false));
                std::swap(stmt->exprs[0], stmt->exprs[1]);
            }
            checkAssignable(*stmt->exprs[0]);
            return stmt;
        }
        if (w == "return") return parseOptionalOperand(Stmt::Kind::returnValue, line);
        if (w == "if") return parseIf();
        if (w == "repeat") return parseRepeat();
        if (w == "exit") {
            next();
            expectWord("repeat");
            // The check comes after "exit repeat" is parsed, and the error reports the line of
            // "exit".
            if (loopDepth_ == 0)
                fail(ScriptErrorNumber::misplacedExit, line,
                     "\"exit repeat\" can only be used inside a repeat loop.");
            return makeStmt(Stmt::Kind::exitRepeat, line);
        }
        if (w == "try") return parseTry();
        if (w == "tell") return parseTell();
        if (w == "error") {
            next();
            auto stmt = makeStmt(Stmt::Kind::raiseError, line);
            // exprs[0] always holds the message slot: an empty-value literal when no message is
            // given, with hasMessage telling the two apart. "error number 5" gives exprs {empty,
            // 5}, hasMessage false and hasNumber true.
            if (!atStatementEnd() && !atWord("number")) {
                stmt->hasMessage = true;
                stmt->exprs.push_back(parseExpression());
            } else {
                stmt->exprs.push_back(literal(ScriptValue(), line));
            }
            if (acceptWord("number")) {
                stmt->hasNumber = true;
                stmt->exprs.push_back(parseExpression());
            }
            return stmt;
        }
        if (w == "activate") return parseOptionalOperand(Stmt::Kind::activate, line);
        if (w == "keystroke" || (w == "key" && atWord("code", 1))) {
            const bool keystroke = w == "keystroke";
            next();
            if (!keystroke) next();
            auto stmt = makeStmt(keystroke ? Stmt::Kind::keystroke : Stmt::Kind::keyCode, line);
            stmt->exprs.push_back(parseExpression());
            // When hasUsing is set, the modifiers expression sits in exprs[1].
            if (acceptWord("using")) {
                stmt->hasUsing = true;
                stmt->exprs.push_back(parseExpression());
            }
            return stmt;
        }
        if (w == "key" && (atWord("down", 1) || atWord("up", 1))) {
            next();
            const bool down = next().lower == "down";
            auto stmt = makeStmt(down ? Stmt::Kind::keyDown : Stmt::Kind::keyUp, line);
            // modifierKeys_ is true only while this operand is parsed. That lets parseTerm read a
            // bare "command", "option", "control" or "shift" as a constant, as in "key down
            // shift".
            modifierKeys_ = true;
            stmt->exprs.push_back(parseExpression());
            modifierKeys_ = false;
            return stmt;
        }
        if (w == "delay") return parseOptionalOperand(Stmt::Kind::delay, line);
        if (w == "log") {
            next();
            auto stmt = makeStmt(Stmt::Kind::log, line);
            stmt->exprs.push_back(parseExpression());
            return stmt;
        }
        if (w == "on" || w == "to")
            fail(ScriptErrorNumber::syntax, line, "A handler can't go inside another handler.");
        if (w == "property" || w == "use")
            fail(ScriptErrorNumber::syntax, line,
                 "\"" + t.text + "\" can only be used at the top of a script.");
    }
    auto stmt = makeStmt(Stmt::Kind::expression, line);
    stmt->exprs.push_back(parseExpression());
    return stmt;
}

void ScriptGrammar::checkAssignable(const Expr& target) const {
    // Only variables, "my" variables, properties, item elements and end or beginning elements can
    // be assigned. For example, "set character 1 of s to x" fails.
    switch (target.kind) {
        case Expr::Kind::variable:
        case Expr::Kind::myVariable:
        case Expr::Kind::property:
            return;
        case Expr::Kind::element:
            if (target.name == "item" || target.selector == Selector::end ||
                target.selector == Selector::beginning)
                return;
            break;
        default:
            break;
    }
    fail(ScriptErrorNumber::syntax, target.line, "Can't set this expression.");
}

}  // namespace Platform
