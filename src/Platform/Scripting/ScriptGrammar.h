#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptInterpreter.h"
#include "Platform/Scripting/ScriptSyntax.h"
#include "Platform/Scripting/ScriptTokenCursor.h"

namespace Platform {

// The recursive-descent parser of the script subset. One object parses one script; its parts
// are defined along the grammar, in the files named below.
class ScriptGrammar : ScriptTokenCursor {
public:
    explicit ScriptGrammar(const QString& source) : ScriptTokenCursor(source) {}

    // The whole script (ScriptParser.cpp).
    Syntax::Script script();

    // Input nested deeper than this is refused instead of risking the stack: every form that
    // makes the parser recurse opens one level (NestingGuard), so no input gets deeper.
    static constexpr int maxNesting = ScriptLimits::maxNesting;
    static constexpr int maxExprDepth = ScriptLimits::maxExpressionDepth;

private:
    using Script = Syntax::Script;
    using Property = Syntax::Property;
    using Handler = Syntax::Handler;
    using Block = Syntax::Block;
    using Stmt = Syntax::Stmt;
    using StmtPtr = Syntax::StmtPtr;
    using Expr = Syntax::Expr;
    using ExprPtr = Syntax::ExprPtr;
    using BinaryOp = Syntax::BinaryOp;

    struct ElementClass {
        QString name;  // singular, as the evaluator knows it
        bool plural = false;
        int words = 1;
    };

    // "first" to "tenth" (ScriptGrammarElements.cpp).
    static const QStringList& ordinals();

    struct NestingGuard {
        explicit NestingGuard(ScriptGrammar& p) : parser(p) {
            if (++parser.nesting_ > maxNesting)
                parser.fail(ScriptErrorNumber::syntax, parser.peek().line,
                            "The script is nested too deeply.");
        }
        ~NestingGuard() { --parser.nesting_; }
        ScriptGrammar& parser;
    };

    // The top level of a script: use and property lines, handlers, the implicit run handler.
    // (ScriptParser.cpp)
    void parseUse(Script& script);
    Property parseProperty();

    // Handlers and the blocks of compound statements. (ScriptGrammarBlocks.cpp)
    Handler parseHandler();
    Block parseBlock();
    // "end" or "end <word>"; another word after "end" is the wrong block's end.
    void expectEnd(const QString& word);
    StmtPtr parseIf();
    StmtPtr parseRepeat();
    StmtPtr parseTry();
    StmtPtr parseTell();

    // Simple statements. (ScriptGrammarStatements.cpp)
    StmtPtr makeStmt(Stmt::Kind kind, int line);
    // A statement word with one operand that may be left out ("return", "activate", "delay").
    StmtPtr parseOptionalOperand(Stmt::Kind kind, int line);
    StmtPtr parseStatement();
    void checkAssignable(const Expr& target) const;

    // Expressions, from the loosest operator to the tightest. (ScriptGrammarOperators.cpp)
    ExprPtr literal(ScriptValue value, int line);
    ExprPtr make(Expr::Kind kind, int line, std::vector<ExprPtr> items = {});
    ExprPtr finish(ExprPtr e);
    ExprPtr binary(BinaryOp op, ExprPtr lhs, ExprPtr rhs, int line);
    ExprPtr parseExpression();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    // A comparison operator at the cursor (consumed), or nothing.
    std::optional<BinaryOp> comparisonOperator();
    ExprPtr parseComparison();
    QString parseClassName();
    ExprPtr parseAs();
    ExprPtr parseConcatenation();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parsePower();
    // indexPosition: right after an element class ("item i of L"), where a plain word must not
    // swallow the "of" that belongs to the element.
    ExprPtr parseUnary(bool indexPosition);

    // Terms: literals, constants, names, calls and what follows a possessive.
    // (ScriptGrammarTerms.cpp)
    ExprPtr constant(const QString& name, int line);
    ExprPtr parseTerm(bool indexPosition);
    // "text i thru j": a word, number, parenthesis or minus after "text", then "thru" later.
    bool isTextElementStart() const;
    // A plain name: a handler call "name(...)", a property "name of x", or a variable.
    ExprPtr parseNamed(bool indexPosition);
    ExprPtr parsePostfix(bool indexPosition);
    // The operand of "of", "count" or "a reference to": one level deeper.
    ExprPtr parseNestedPostfix();
    // What follows "x's": a method call, a property or an element.
    ExprPtr parseAfterPossessive(ExprPtr receiver);
    // A property name at the cursor, consumed: one word or "bundle identifier" / "unix id".
    QString propertyNameAt();
    std::vector<ExprPtr> parseArguments();

    // Element expressions, lists and records. (ScriptGrammarElements.cpp)
    std::optional<ElementClass> elementClassAt(int ahead) const;
    // Whether the cursor starts an expression (for optional operands).
    bool atExpressionStart() const;
    bool acceptOf();
    // An element expression: "item 2 of L", "characters of s", "text 1 thru 3 of s",
    // "first application process whose frontmost is true", "end of L", "process targetName".
    ExprPtr parseElement(ExprPtr container);
    ExprPtr parseListOrRecord();

    int nesting_ = 0;            // guarded levels open at the cursor
    int loopDepth_ = 0;          // repeat loops around the cursor in the current handler
    bool modifierKeys_ = false;  // inside "key down" / "key up": "command" is a key
};

}  // namespace Platform
