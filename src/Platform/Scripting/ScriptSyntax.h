#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Scripting/ScriptValue.h"

// The parsed form of a script: expressions, statements, handlers and properties.
namespace Platform::Syntax {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

enum class BinaryOp {
    orOp,
    andOp,
    equal,
    notEqual,
    less,
    lessOrEqual,
    greater,
    greaterOrEqual,
    contains,
    notContains,
    isIn,
    isNotIn,
    startsWith,
    endsWith,
    concatenate,
    add,
    subtract,
    multiply,
    divide,
    integerDivide,
    modulo,
    power,
};

// How an element expression picks its elements: "item 3", "items 2 thru 4", "every item",
// "first process whose ...", "end of", "beginning of".
enum class Selector { index, range, every, whose, firstWhose, end, beginning };

struct Expr {
    enum class Kind {
        literal,     // value
        variable,    // name
        myVariable,  // "my name": a script property
        list,        // items
        record,      // labels + items
        unary,       // op ("-" or "not") on items[0]
        binary,      // binaryOp on items[0], items[1]
        coerce,      // items[0] as name (a class)
        call,        // name(items), my = called with "my"
        property,    // name [of items[0]]; without container: of the tell target or a variable
        element,     // name = element class; selector; index items[0], range end items[1],
                     // condition condition, container container
        count,       // count of items[0]
        method,      // receiver items[0]; selector name; arguments items[1...]
        currentApplication,
        application,  // application items[0]
        frontmostApplication,
    };
    Kind kind = Kind::literal;
    int line = 0;
    int depth = 1;  // of this expression tree, to refuse input nested too deeply
    ScriptValue value;
    QString name;  // as written
    BinaryOp binaryOp = BinaryOp::add;
    QString unaryOp;
    bool my = false;
    Selector selector = Selector::index;
    std::vector<ExprPtr> items;
    std::vector<QString> labels;
    ExprPtr condition;
    ExprPtr container;
};

struct Stmt {
    enum class Kind {
        expression,   // exprs[0]
        set,          // set exprs[0] to exprs[1]
        copy,         // copy exprs[0] to exprs[1]
        returnValue,  // return [exprs[0]]
        ifThen,       // exprs[i] -> blocks[i]; a last extra block is the else
        repeatForever,
        repeatTimes,   // exprs[0]
        repeatWhile,   // exprs[0]
        repeatUntil,   // exprs[0]
        repeatFromTo,  // variable from exprs[0] to exprs[1] [by exprs[2]]
        repeatIn,      // variable in exprs[0]
        exitRepeat,
        tryBlock,    // blocks[0], on error blocks[1] with variable / numberVariable
        tell,        // exprs[0], blocks[0]
        raiseError,  // error [exprs[0]] [number exprs[1]]; hasMessage, hasNumber
        activate,    // [exprs[0]]
        keystroke,   // exprs[0] [using exprs[1]]
        keyCode,     // exprs[0] [using exprs[1]]
        keyDown,     // exprs[0]
        keyUp,       // exprs[0]
        delay,       // [exprs[0]]
        log,         // exprs[0]
    };
    Kind kind = Kind::expression;
    int line = 0;
    std::vector<ExprPtr> exprs;
    std::vector<Block> blocks;
    QString variable;
    QString numberVariable;
    bool hasMessage = false;
    bool hasNumber = false;
    bool hasUsing = false;
    bool hasElse = false;
};

struct Handler {
    QString name;  // as written
    std::vector<QString> parameters;
    Block body;
    int line = 0;
};

struct Property {
    QString name;
    ExprPtr initializer;
    int line = 0;
};

struct Script {
    std::vector<Property> properties;     // in order
    std::map<QString, Handler> handlers;  // by lower-case name
    bool usesFoundation = false;          // use framework "Foundation"
};

}  // namespace Platform::Syntax
