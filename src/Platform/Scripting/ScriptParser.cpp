#include "Platform/Scripting/ScriptParser.h"

#include <QSet>
#include <algorithm>

#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/ScriptLexer.h"

namespace Platform {

using namespace Syntax;

namespace {

// Input nested deeper than this is refused instead of risking the stack.
constexpr int maxNesting = 200;
constexpr int maxExprDepth = 400;

using Kind = ScriptToken::Kind;

// Words that cannot start an expression (or be a variable) without bars.
const QSet<QString>& reservedWords() {
    static const QSet<QString> words{
        "and",      "or",    "is",    "isn't",    "of",       "in",      "to",        "thru",
        "through",  "then",  "else",  "end",      "if",       "repeat",  "with",      "from",
        "by",       "times", "while", "until",    "set",      "copy",    "tell",      "try",
        "on",       "error", "as",    "contains", "does",     "doesn't", "equal",     "equals",
        "than",     "whose", "where", "exit",     "property", "use",     "div",       "mod",
        "using",    "every", "my",    "not",      "return",   "count",   "keystroke", "delay",
        "activate", "some"};
    return words;
}

const QStringList& ordinals() {
    static const QStringList words{"first", "second",  "third",  "fourth", "fifth",
                                   "sixth", "seventh", "eighth", "ninth",  "tenth"};
    return words;
}

struct ElementClass {
    QString name;  // singular, as the evaluator knows it
    bool plural = false;
    int words = 1;
};

class Parser {
public:
    explicit Parser(const QString& source) : tokens_(tokenizeScript(source)) {}

    Script run() {
        Script script;
        Handler implicitRun;
        implicitRun.name = "run";
        bool hasImplicitRun = false;
        QSet<QString> propertyNames;
        while (true) {
            skipLineEnds();
            if (at(Kind::end)) break;
            const ScriptToken& t = peek();
            if (isWord(t, "use")) {
                parseUse(script);
            } else if (isWord(t, "property") || isWord(t, "prop")) {
                Property property = parseProperty();
                if (propertyNames.contains(property.name.toLower()))
                    fail(ScriptErrorNumber::duplicateProperty, property.line,
                         "The property " + property.name + " is declared more than once.");
                propertyNames.insert(property.name.toLower());
                script.properties.push_back(std::move(property));
            } else if ((isWord(t, "on") || isWord(t, "to")) && !isWord(peek(1), "error")) {
                Handler handler = parseHandler();
                const QString key = handler.name.toLower();
                if (script.handlers.count(key))
                    fail(ScriptErrorNumber::duplicateHandler, handler.line,
                         "The handler " + handler.name + " is defined more than once.");
                script.handlers.emplace(key, std::move(handler));
            } else {
                if (!hasImplicitRun) implicitRun.line = t.line;
                hasImplicitRun = true;
                implicitRun.body.push_back(parseStatement());
                expectStatementEnd();
            }
        }
        if (hasImplicitRun) {
            if (script.handlers.count("run"))
                fail(ScriptErrorNumber::duplicateHandler, implicitRun.line,
                     "The handler run is defined more than once.");
            script.handlers.emplace("run", std::move(implicitRun));
        }
        return script;
    }

private:
    // Tokens.

    const ScriptToken& peek(int ahead = 0) const {
        const std::size_t i = std::min(pos_ + std::size_t(ahead), tokens_.size() - 1);
        return tokens_[i];
    }
    const ScriptToken& next() {
        const ScriptToken& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size()) ++pos_;
        return t;
    }
    bool at(Kind kind) const { return peek().kind == kind; }
    static bool isWord(const ScriptToken& t, const char* word) {
        return t.kind == Kind::word && !t.barred && t.lower == QLatin1String(word);
    }
    bool atWord(const char* word, int ahead = 0) const { return isWord(peek(ahead), word); }
    bool acceptWord(const char* word) {
        if (!atWord(word)) return false;
        next();
        return true;
    }
    bool atSymbol(const char* symbol, int ahead = 0) const {
        const ScriptToken& t = peek(ahead);
        return t.kind == Kind::symbol && t.text == QLatin1String(symbol);
    }
    bool acceptSymbol(const char* symbol) {
        if (!atSymbol(symbol)) return false;
        next();
        return true;
    }
    // A word written right before a colon ("dataWithJSONObject:") names a method part.
    bool atSelectorPart() const {
        const ScriptToken& t = peek();
        const ScriptToken& colon = peek(1);
        return t.kind == Kind::word && colon.kind == Kind::symbol && colon.text == ":" &&
               colon.start == t.end;
    }
    bool atStatementEnd() const { return at(Kind::lineEnd) || at(Kind::end); }
    void skipLineEnds() {
        while (at(Kind::lineEnd)) next();
    }

    [[noreturn]] void fail(int number, int line, const QString& message) const {
        throw ScriptError(number, QStringLiteral("Line %1: %2").arg(line).arg(message));
    }
    [[noreturn]] void expected(const QString& what) const {
        fail(ScriptErrorNumber::expectedButFound, peek().line,
             "Expected " + what + " but found " + describeToken(peek()) + ".");
    }
    void expectWord(const char* word) {
        if (!acceptWord(word)) expected(QStringLiteral("\"%1\"").arg(QLatin1String(word)));
    }
    void expectSymbol(const char* symbol) {
        if (!acceptSymbol(symbol)) expected(QStringLiteral("\"%1\"").arg(QLatin1String(symbol)));
    }
    void expectStatementEnd() {
        if (!atStatementEnd()) expected("end of line");
    }
    QString expectName(const QString& what) {
        const ScriptToken& t = peek();
        if (t.kind != Kind::word || (!t.barred && reservedWords().contains(t.lower)))
            expected(what);
        return next().text;
    }

    struct NestingGuard {
        explicit NestingGuard(Parser& p) : parser(p) {
            if (++parser.nesting_ > maxNesting)
                parser.fail(ScriptErrorNumber::syntax, parser.peek().line,
                            "The script is nested too deeply.");
        }
        ~NestingGuard() { --parser.nesting_; }
        Parser& parser;
    };

    // Top level.

    void parseUse(Script& script) {
        const int line = next().line;
        if (acceptWord("scripting")) {
            expectWord("additions");
        } else if (acceptWord("framework")) {
            if (!at(Kind::text)) expected("a framework name");
            const QString framework = next().text;
            if (framework != "Foundation")
                fail(ScriptErrorNumber::syntax, line,
                     "The framework \"" + framework + "\" is not available.");
            script.usesFoundation = true;
        } else if (acceptWord("applescript")) {
            if (acceptWord("version")) {
                if (!at(Kind::text)) expected("a version text");
                next();
            }
        } else {
            expected("\"scripting additions\", \"framework\" or \"AppleScript\"");
        }
        expectStatementEnd();
    }

    Property parseProperty() {
        Property property;
        property.line = next().line;
        property.name = expectName("a property name");
        expectSymbol(":");
        property.initializer = parseExpression();
        expectStatementEnd();
        return property;
    }

    Handler parseHandler() {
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
        const int outerLoops = loopDepth_;
        loopDepth_ = 0;
        handler.body = parseBlock();
        loopDepth_ = outerLoops;
        expectEnd(handler.name);
        return handler;
    }

    // Statements.

    Block parseBlock() {
        NestingGuard guard(*this);
        Block block;
        while (true) {
            skipLineEnds();
            if (at(Kind::end) || atWord("end") || atWord("else") ||
                (atWord("on") && atWord("error", 1)))
                return block;
            block.push_back(parseStatement());
            expectStatementEnd();
        }
    }

    // "end" or "end <word>"; another word after "end" is the wrong block's end.
    void expectEnd(const QString& word) {
        if (!atWord("end")) {
            if (at(Kind::end)) expected(QStringLiteral("\"end %1\"").arg(word));
            expected(QStringLiteral("\"end\" or \"end %1\"").arg(word));
        }
        const ScriptToken& endToken = next();
        if (at(Kind::word)) {
            if (peek().lower != word.toLower())
                fail(ScriptErrorNumber::expectedButFound, endToken.line,
                     QStringLiteral("Expected \"end %1\" but found \"end %2\".")
                         .arg(word, peek().text));
            next();
        }
        expectStatementEnd();
    }

    StmtPtr makeStmt(Stmt::Kind kind, int line) {
        auto stmt = std::make_unique<Stmt>();
        stmt->kind = kind;
        stmt->line = line;
        return stmt;
    }

    StmtPtr parseStatement() {
        const ScriptToken& t = peek();
        const int line = t.line;
        if (t.kind == Kind::word && !t.barred) {
            const QString& w = t.lower;
            if (w == "set" || w == "copy") {
                next();
                auto stmt = makeStmt(w == "set" ? Stmt::Kind::set : Stmt::Kind::copy, line);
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
            if (w == "return") {
                next();
                auto stmt = makeStmt(Stmt::Kind::returnValue, line);
                if (!atStatementEnd()) stmt->exprs.push_back(parseExpression());
                return stmt;
            }
            if (w == "if") return parseIf();
            if (w == "repeat") return parseRepeat();
            if (w == "exit") {
                next();
                expectWord("repeat");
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
            if (w == "activate") {
                next();
                auto stmt = makeStmt(Stmt::Kind::activate, line);
                if (!atStatementEnd()) stmt->exprs.push_back(parseExpression());
                return stmt;
            }
            if (w == "keystroke" || (w == "key" && atWord("code", 1))) {
                const bool keystroke = w == "keystroke";
                next();
                if (!keystroke) next();
                auto stmt = makeStmt(keystroke ? Stmt::Kind::keystroke : Stmt::Kind::keyCode, line);
                stmt->exprs.push_back(parseExpression());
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
                modifierKeys_ = true;
                stmt->exprs.push_back(parseExpression());
                modifierKeys_ = false;
                return stmt;
            }
            if (w == "delay") {
                next();
                auto stmt = makeStmt(Stmt::Kind::delay, line);
                if (!atStatementEnd()) stmt->exprs.push_back(parseExpression());
                return stmt;
            }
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

    void checkAssignable(const Expr& target) const {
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

    StmtPtr parseIf() {
        const int line = next().line;
        auto stmt = makeStmt(Stmt::Kind::ifThen, line);
        stmt->exprs.push_back(parseExpression());
        acceptWord("then");
        if (!atStatementEnd()) {
            // One-line form: "if cond then statement".
            Block block;
            block.push_back(parseStatement());
            stmt->blocks.push_back(std::move(block));
            return stmt;
        }
        stmt->blocks.push_back(parseBlock());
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

    StmtPtr parseRepeat() {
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
        ++loopDepth_;
        stmt->blocks.push_back(parseBlock());
        --loopDepth_;
        expectEnd("repeat");
        return stmt;
    }

    StmtPtr parseTry() {
        const int line = next().line;
        auto stmt = makeStmt(Stmt::Kind::tryBlock, line);
        expectStatementEnd();
        stmt->blocks.push_back(parseBlock());
        if (atWord("on") && atWord("error", 1)) {
            next();
            next();
            if (!atStatementEnd() && !atWord("number"))
                stmt->variable = expectName("a variable name");
            if (acceptWord("number")) stmt->numberVariable = expectName("a variable name");
            expectStatementEnd();
            stmt->blocks.push_back(parseBlock());
        }
        expectEnd("try");
        return stmt;
    }

    StmtPtr parseTell() {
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

    // Expressions, from the loosest operator to the tightest.

    ExprPtr literal(ScriptValue value, int line) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::literal;
        e->value = std::move(value);
        e->line = line;
        return e;
    }

    ExprPtr make(Expr::Kind kind, int line, std::vector<ExprPtr> items = {}) {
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

    ExprPtr finish(ExprPtr e) {
        int depth = e->depth - 1;
        if (e->condition) depth = std::max(depth, e->condition->depth);
        if (e->container) depth = std::max(depth, e->container->depth);
        e->depth = depth + 1;
        if (e->depth > maxExprDepth)
            fail(ScriptErrorNumber::syntax, e->line, "The expression is nested too deeply.");
        return e;
    }

    ExprPtr binary(BinaryOp op, ExprPtr lhs, ExprPtr rhs, int line) {
        std::vector<ExprPtr> items;
        items.push_back(std::move(lhs));
        items.push_back(std::move(rhs));
        auto e = make(Expr::Kind::binary, line, std::move(items));
        e->binaryOp = op;
        return finish(std::move(e));
    }

    ExprPtr parseExpression() {
        NestingGuard guard(*this);
        return parseOr();
    }

    ExprPtr parseOr() {
        auto lhs = parseAnd();
        while (atWord("or")) {
            const int line = next().line;
            lhs = binary(BinaryOp::orOp, std::move(lhs), parseAnd(), line);
        }
        return lhs;
    }

    ExprPtr parseAnd() {
        auto lhs = parseNot();
        while (atWord("and")) {
            const int line = next().line;
            lhs = binary(BinaryOp::andOp, std::move(lhs), parseNot(), line);
        }
        return lhs;
    }

    ExprPtr parseNot() {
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
    std::optional<BinaryOp> comparisonOperator() {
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
                if (atWord("or") && atWord("equal", 1)) {
                    next();
                    next();
                    acceptWord("to");
                    orEqual = true;
                }
                BinaryOp op = less ? (orEqual ? BinaryOp::lessOrEqual : BinaryOp::less)
                                   : (orEqual ? BinaryOp::greaterOrEqual : BinaryOp::greater);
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
        if (t.lower == "does" || t.lower == "doesn't") {
            next();
            if (t.lower == "does") expectWord("not");
            if (acceptWord("contain")) return BinaryOp::notContains;
            if (acceptWord("equal")) return BinaryOp::notEqual;
            expected("\"contain\" or \"equal\"");
        }
        if ((t.lower == "starts" || t.lower == "begins" || t.lower == "start" ||
             t.lower == "begin") &&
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
        if (t.lower == "comes" && (atWord("before", 1) || atWord("after", 1))) {
            next();
            return next().lower == "before" ? BinaryOp::less : BinaryOp::greater;
        }
        return std::nullopt;
    }

    ExprPtr parseComparison() {
        auto lhs = parseAs();
        while (true) {
            const int line = peek().line;
            const auto op = comparisonOperator();
            if (!op) return lhs;
            lhs = binary(*op, std::move(lhs), parseAs(), line);
        }
    }

    QString parseClassName() {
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

    ExprPtr parseAs() {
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

    ExprPtr parseConcatenation() {
        auto lhs = parseAdditive();
        while (atSymbol("&")) {
            const int line = next().line;
            lhs = binary(BinaryOp::concatenate, std::move(lhs), parseAdditive(), line);
        }
        return lhs;
    }

    ExprPtr parseAdditive() {
        auto lhs = parseMultiplicative();
        while (atSymbol("+") || atSymbol("-")) {
            const bool add = peek().text == "+";
            const int line = next().line;
            lhs = binary(add ? BinaryOp::add : BinaryOp::subtract, std::move(lhs),
                         parseMultiplicative(), line);
        }
        return lhs;
    }

    ExprPtr parseMultiplicative() {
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

    ExprPtr parsePower() {
        auto lhs = parseUnary(false);
        while (atSymbol("^")) {
            const int line = next().line;
            lhs = binary(BinaryOp::power, std::move(lhs), parseUnary(false), line);
        }
        return lhs;
    }

    // indexPosition: right after an element class ("item i of L"), where a plain word must not
    // swallow the "of" that belongs to the element.
    ExprPtr parseUnary(bool indexPosition) {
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

    ExprPtr parsePostfix(bool indexPosition) {
        auto e = parseTerm(indexPosition);
        while (at(Kind::possessive)) {
            next();
            e = parseAfterPossessive(std::move(e));
        }
        return e;
    }

    // What follows "x's": a method call, a property or an element.
    ExprPtr parseAfterPossessive(ExprPtr receiver) {
        const ScriptToken& t = peek();
        const int line = t.line;
        if (t.kind != Kind::word) expected("a property or method name");
        if (atSelectorPart()) {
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
    QString propertyNameAt() {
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

    std::vector<ExprPtr> parseArguments() {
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

    std::optional<ElementClass> elementClassAt(int ahead) const {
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
    bool atExpressionStart() const {
        const ScriptToken& t = peek();
        switch (t.kind) {
            case Kind::number:
            case Kind::text:
                return true;
            case Kind::symbol:
                return t.text == "(" || t.text == "{" || t.text == "-";
            case Kind::word:
                return t.barred || !reservedWords().contains(t.lower) || t.lower == "my" ||
                       t.lower == "not" || t.lower == "count" || t.lower == "every";
            default:
                return false;
        }
    }

    bool acceptOf() { return acceptWord("of") || acceptWord("in"); }

    // An element expression: "item 2 of L", "characters of s", "text 1 thru 3 of s",
    // "first application process whose frontmost is true", "end of L", "process targetName".
    ExprPtr parseElement(ExprPtr container) {
        const int line = peek().line;
        auto e = make(Expr::Kind::element, line);
        QString ordinal;
        bool every = false;
        if (atWord("every")) {
            next();
            every = true;
        } else if (peek().kind == Kind::word && !peek().barred &&
                   (ordinals().contains(peek().lower) || peek().lower == "last")) {
            ordinal = next().lower;
        }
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
                if (!atExpressionStart()) expected("an index or name");
                e->items.push_back(parseUnary(true));
                e->selector = Selector::index;
                if (acceptWord("thru") || acceptWord("through")) {
                    e->items.push_back(parseUnary(true));
                    e->selector = Selector::range;
                }
            }
        }
        for (auto& item : e->items) e->depth = std::max(e->depth, item->depth + 1);
        if (container) {
            e->container = std::move(container);
        } else if (acceptOf()) {
            e->container = parsePostfix(false);
        }
        if (atWord("whose") || atWord("where")) {
            next();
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

    ExprPtr parseListOrRecord() {
        NestingGuard guard(*this);
        const int line = next().line;  // "{"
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

    ExprPtr constant(const QString& name, int line) {
        return literal(ScriptValue::constant(name), line);
    }

    ExprPtr parseTerm(bool indexPosition) {
        NestingGuard guard(*this);
        const ScriptToken& t = peek();
        const int line = t.line;
        switch (t.kind) {
            case Kind::number: {
                next();
                if (t.integer) return literal(ScriptValue(std::int64_t(t.number)), line);
                return literal(ScriptValue(t.number), line);
            }
            case Kind::text:
                next();
                return literal(ScriptValue(t.text), line);
            case Kind::symbol:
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
        if (w == "a" && atWord("reference", 1) && atWord("to", 2)) {
            // A reference is taken as the value it refers to when the property is read.
            next();
            next();
            next();
            return parsePostfix(false);
        }
        if (w == "my") {
            next();
            if (peek().kind != Kind::word) expected("a handler or property name");
            const ScriptToken& nameToken = next();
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
        if ((w == "count" || (w == "number" && atWord("of", 1)))) {
            NestingGuard guard(*this);
            next();
            acceptOf();
            std::vector<ExprPtr> items;
            items.push_back(parsePostfix(false));
            return finish(make(Expr::Kind::count, line, std::move(items)));
        }
        if ((w == "end" || w == "beginning") && atWord("of", 1)) {
            next();
            next();
            auto e = make(Expr::Kind::element, line);
            e->name = "item";
            e->selector = w == "end" ? Selector::end : Selector::beginning;
            e->container = parsePostfix(false);
            return finish(std::move(e));
        }
        if (w == "every" || ordinals().contains(w) || w == "last" || elementClassAt(0))
            return parseElement(nullptr);
        if (w == "text" && !indexPosition && isTextElementStart()) return parseElement(nullptr);
        if (w == "application") {
            next();
            if (atExpressionStart() && !atWord("text")) {
                std::vector<ExprPtr> items;
                items.push_back(parseUnary(true));
                return finish(make(Expr::Kind::application, line, std::move(items)));
            }
            return constant("application", line);
        }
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
        if (ofProperties.contains(w) && atWord("of", 1)) {
            next();
            next();
            auto e = make(Expr::Kind::property, line);
            e->name = w;
            e->container = parsePostfix(false);
            return finish(std::move(e));
        }
        if ((w == "bundle" && atWord("identifier", 1)) || (w == "unix" && atWord("id", 1)) ||
            w == "frontmost" || w == "name") {
            auto e = make(Expr::Kind::property, line);
            e->name = propertyNameAt();
            if (acceptWord("of")) e->container = parsePostfix(false);
            return finish(std::move(e));
        }
        static const QSet<QString> classWords{"text",    "string", "integer", "real", "number",
                                              "boolean", "list",   "record",  "class"};
        if (classWords.contains(w) || (w == "unicode" && atWord("text", 1))) {
            return constant(parseClassName(), line);
        }
        if (reservedWords().contains(w)) expected("expression");
        return parseNamed(indexPosition);
    }

    // "text i thru j": a word, number, parenthesis or minus after "text", then "thru" later.
    bool isTextElementStart() const {
        const ScriptToken& t = peek(1);
        if (t.kind == Kind::number) return true;
        if (t.kind == Kind::symbol) return t.text == "(" || t.text == "-";
        if (t.kind == Kind::word) return t.barred || !reservedWords().contains(t.lower);
        return false;
    }

    // A plain name: a handler call "name(...)", a property "name of x", or a variable.
    ExprPtr parseNamed(bool indexPosition) {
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
            e->container = parsePostfix(false);
            return finish(std::move(e));
        }
        auto e = make(Expr::Kind::variable, line);
        e->name = t.text;
        return e;
    }

    std::vector<ScriptToken> tokens_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
    int loopDepth_ = 0;
    bool modifierKeys_ = false;
};

}  // namespace

Script parseScript(const QString& source) {
    return Parser(source).run();
}

}  // namespace Platform
