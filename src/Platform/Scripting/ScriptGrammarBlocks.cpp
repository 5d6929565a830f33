// Handlers and the blocks of compound statements.

#include "Platform/Scripting/ScriptGrammar.h"

namespace Platform {

using namespace Syntax;

// The first token is consumed only for its line; then comes "name(p1, p2)", the end of the line,
// the body and the matching end. Parameter names are compared in lower case, so "(a, A)" fails as
// a duplicate at the line of the second one.
Handler ScriptGrammar::parseHandler() {
    Handler handler;
    handler.line = next().line;
    handler.name = expectName("a handler name");
    expectSymbol("(");
    QSet<QString> seen;
    if (!atSymbol(")")) {
        do {
            const int line = peek().line;
            const QString parameter = expectName("a parameter name");
            if (seen.contains(parameter.toLower()))
                fail(ScriptErrorNumber::duplicateParameter, line,
                     "The parameter " + parameter + " is declared more than once.");
            seen.insert(parameter.toLower());
            handler.parameters.push_back(parameter);
        } while (acceptSymbol(","));
    }
    expectSymbol(")");
    expectStatementEnd();
    // loopDepth_ is set to zero while the body is parsed, so a repeat loop around the handler
    // can't let an "exit repeat" in it pass. The outer depth is put back afterwards.
    const int outerLoops = loopDepth_;
    loopDepth_ = 0;
    handler.body = parseBlock();
    loopDepth_ = outerLoops;
    expectEnd(handler.name);
    return handler;
}

// The statements of a handler or of one compound statement, which opens the level.
Block ScriptGrammar::parseBlock() {
    Block block;
    while (true) {
        // Blank lines are skipped before each statement. The loop stops, without consuming
        // anything, at end of input, "end", "else" or "on error", and leaves the caller to decide
        // which of those may appear there. Each statement must be followed by a statement end.
        skipLineEnds();
        if (at(Kind::end) || atWord("end") || atWord("else") ||
            (atWord("on") && atWord("error", 1)))
            return block;
        block.push_back(parseStatement());
        expectStatementEnd();
    }
}

// "end" or "end <word>"; another word after "end" is the wrong block's end.
void ScriptGrammar::expectEnd(const QString& word) {
    // At end of input the message asks only for "end <word>"; otherwise it offers both spellings.
    if (!atWord("end")) {
        if (at(Kind::end)) expected(QStringLiteral("\"end %1\"").arg(word));
        expected(QStringLiteral("\"end\" or \"end %1\"").arg(word));
    }
    // endToken keeps the line of "end" for the mismatch message. A word after it must equal word
    // in lower case, so "end repeat" closing an if fails with "Expected "end if" but found "end
    // repeat"".
    const ScriptToken& endToken = next();
    if (at(Kind::word)) {
        if (peek().lower != word.toLower())
            fail(
                ScriptErrorNumber::expectedButFound, endToken.line,
                QStringLiteral("Expected \"end %1\" but found \"end %2\".").arg(word, peek().text));
        next();
    }
    expectStatementEnd();
}

// exprs and blocks pair up: exprs[i] guards blocks[i], and when hasElse is set the last block has
// no condition. For "if a then … else if b then … else … end if", exprs is {a, b}, there are three
// blocks and hasElse is true. "then" may be left out.
StmtPtr ScriptGrammar::parseIf() {
    NestingGuard guard(*this);
    const int line = next().line;
    auto stmt = makeStmt(Stmt::Kind::ifThen, line);
    stmt->exprs.push_back(parseExpression());
    acceptWord("then");
    // Anything left on the line after the condition gives the one-line form: a single statement,
    // no "else" and no "end if".
    if (!atStatementEnd()) {
        // One-line form: "if cond then statement".
        Block block;
        block.push_back(parseStatement());
        stmt->blocks.push_back(std::move(block));
        return stmt;
    }
    stmt->blocks.push_back(parseBlock());
    // "else if" adds another condition and block and keeps the loop going. A plain "else" adds the
    // final block and stops the chain.
    while (atWord("else")) {
        next();
        if (acceptWord("if")) {
            stmt->exprs.push_back(parseExpression());
            acceptWord("then");
            expectStatementEnd();
            stmt->blocks.push_back(parseBlock());
        } else {
            expectStatementEnd();
            stmt->hasElse = true;
            stmt->blocks.push_back(parseBlock());
            break;
        }
    }
    expectEnd("if");
    return stmt;
}

// The loop kind comes from the word after "repeat": nothing means forever; "while" or "until"
// takes a condition; "with v from a to b [by c]" takes two or three exprs; "with v in x" takes
// one; anything else is read as "n times".
StmtPtr ScriptGrammar::parseRepeat() {
    NestingGuard guard(*this);
    const int line = next().line;
    StmtPtr stmt;
    if (atStatementEnd()) {
        stmt = makeStmt(Stmt::Kind::repeatForever, line);
    } else if (acceptWord("while")) {
        stmt = makeStmt(Stmt::Kind::repeatWhile, line);
        stmt->exprs.push_back(parseExpression());
    } else if (acceptWord("until")) {
        stmt = makeStmt(Stmt::Kind::repeatUntil, line);
        stmt->exprs.push_back(parseExpression());
    } else if (acceptWord("with")) {
        const QString variable = expectName("a variable name");
        if (acceptWord("from")) {
            stmt = makeStmt(Stmt::Kind::repeatFromTo, line);
            stmt->exprs.push_back(parseExpression());
            expectWord("to");
            stmt->exprs.push_back(parseExpression());
            if (acceptWord("by")) stmt->exprs.push_back(parseExpression());
        } else if (acceptWord("in")) {
            stmt = makeStmt(Stmt::Kind::repeatIn, line);
            stmt->exprs.push_back(parseExpression());
        } else {
            expected("\"from\" or \"in\"");
        }
        stmt->variable = variable;
    } else {
        stmt = makeStmt(Stmt::Kind::repeatTimes, line);
        stmt->exprs.push_back(parseExpression());
        expectWord("times");
    }
    expectStatementEnd();
    // loopDepth_ counts the repeat bodies now being parsed, so parseStatement can reject "exit
    // repeat" when it is zero.
    ++loopDepth_;
    stmt->blocks.push_back(parseBlock());
    --loopDepth_;
    expectEnd("repeat");
    return stmt;
}

// blocks[0] is the try body. blocks[1], when present, follows "on error". variable receives the
// message and numberVariable the number; both are optional, so "on error number n" sets only
// numberVariable.
StmtPtr ScriptGrammar::parseTry() {
    NestingGuard guard(*this);
    const int line = next().line;
    auto stmt = makeStmt(Stmt::Kind::tryBlock, line);
    expectStatementEnd();
    stmt->blocks.push_back(parseBlock());
    if (atWord("on") && atWord("error", 1)) {
        next();
        next();
        if (!atStatementEnd() && !atWord("number")) stmt->variable = expectName("a variable name");
        if (acceptWord("number")) stmt->numberVariable = expectName("a variable name");
        expectStatementEnd();
        stmt->blocks.push_back(parseBlock());
    }
    expectEnd("try");
    return stmt;
}

// "tell x to statement" is the one-line form, with a single statement and no "end tell". Otherwise
// the block runs until "end tell".
StmtPtr ScriptGrammar::parseTell() {
    NestingGuard guard(*this);
    const int line = next().line;
    auto stmt = makeStmt(Stmt::Kind::tell, line);
    stmt->exprs.push_back(parseExpression());
    if (acceptWord("to")) {
        Block block;
        block.push_back(parseStatement());
        stmt->blocks.push_back(std::move(block));
        return stmt;
    }
    expectStatementEnd();
    stmt->blocks.push_back(parseBlock());
    expectEnd("tell");
    return stmt;
}

}  // namespace Platform
