#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <stop_token>
#include <vector>

#include "Platform/Scripting/ScriptInterpreter.h"
#include "Platform/Scripting/ScriptSyntax.h"
#include "Platform/Scripting/SystemEvents.h"
#include "Platform/Scripting/TextCharacters.h"

namespace Platform {

// Runs a parsed script. Internal to the interpreter; its parts are defined in the files named
// below.
class ScriptEvaluator {
public:
    ScriptEvaluator(const Syntax::Script& script, const ScriptLimits& limits, std::stop_token stop);

    void initializeProperties();
    // Raises the step limit for work the script was handed from outside.
    void allowSteps(std::int64_t steps) { stepLimit_ += steps; }
    std::optional<ScriptValue> callHandler(const QString& name, const ScriptList& arguments);

private:
    enum class Flow { normal, exitRepeat, returned };

    struct Frame {
        QHash<QString, ScriptValue> locals;  // by lower-case name
        std::vector<ScriptValue> tells;      // innermost last
        std::optional<ScriptValue> result;
    };

    // RAII guards for frames, tell targets and evaluation depth, so errors unwind cleanly.
    struct DepthGuard {
        explicit DepthGuard(ScriptEvaluator& e);
        ~DepthGuard() { --evaluator.depth_; }
        ScriptEvaluator& evaluator;
    };
    struct TellGuard {
        TellGuard(ScriptEvaluator& e, ScriptValue target);
        ~TellGuard();
        ScriptEvaluator& evaluator;
    };

    // Statements. (ScriptEvaluatorStatements.cpp)
    Flow execBlock(const Syntax::Block& block);
    Flow exec(const Syntax::Stmt& stmt);
    Flow execRepeat(const Syntax::Stmt& stmt);
    Flow execTry(const Syntax::Stmt& stmt);
    void execSet(const Syntax::Expr& target, const ScriptValue& value);
    void execActivate(const Syntax::Stmt& stmt);
    void execKeyboard(const Syntax::Stmt& stmt);
    // Runs one loop body; true when the loop must stop (exit repeat or return).
    bool loopBody(const Syntax::Stmt& stmt, Flow& flow);
    EventFlags modifierFlags(const ScriptValue& value);
    QStringList modifierNames(const ScriptValue& value);

    // Expressions. (ScriptEvaluatorExpressions.cpp)
    ScriptValue eval(const Syntax::Expr& expr);
    ScriptValue evalList(const Syntax::Expr& expr);
    ScriptValue evalRecord(const Syntax::Expr& expr);
    ScriptValue evalUnary(const Syntax::Expr& expr);
    ScriptValue evalCoerce(const Syntax::Expr& expr);
    ScriptValue evalApplication(const Syntax::Expr& expr);
    ScriptValue evalBinary(const Syntax::Expr& expr);
    ScriptValue evalArithmetic(Syntax::BinaryOp op, const ScriptValue& a, const ScriptValue& b);
    ScriptValue concatenate(const ScriptValue& a, const ScriptValue& b);
    ScriptValue evalCall(const Syntax::Expr& expr);
    ScriptValue evalMethod(const Syntax::Expr& expr);

    // Properties and elements. (ScriptEvaluatorElements.cpp)
    ScriptValue evalProperty(const Syntax::Expr& expr);
    ScriptValue propertyOf(const ScriptValue& target, const QString& writtenName);
    void setPropertyOf(const ScriptValue& target, const QString& name, const ScriptValue& value);
    ScriptValue evalElement(const Syntax::Expr& expr);
    ScriptValue elementOf(const Syntax::Expr& expr, const ScriptValue& container);
    ScriptValue evalCount(const Syntax::Expr& operand);
    ScriptValue processElement(const Syntax::Expr& expr);
    ScriptValue count(const ScriptValue& value);
    // The 0-based position of a 1-based (or negative, from the end) index; -1 when outside.
    static qsizetype resolveIndex(std::int64_t index, qsizetype size);

    // Variables. (ScriptEvaluator.cpp, as are the handler calls, tell targets and bounds)
    Frame& frame() { return frames_.back(); }
    ScriptValue lookup(const QString& name);
    void assign(const QString& name, const ScriptValue& value);

    // Tell targets.
    const ScriptValue* innermostTarget() const;
    const ScriptObject* innermostApplication() const;
    bool systemEventsInScope() const;
    void requireSystemEvents(const QString& command) const;
    static bool isObjectProperty(const QString& lowerName);
    static bool isSystemEvents(const ScriptObject& object);

    // Bounds.
    void tick(std::int64_t steps = 1);
    // A copy of value for a place inside level lists or records.
    ScriptValue storedCopy(const ScriptValue& value, int level);
    // A copy of value to put into a list or record of the given level.
    ScriptValue itemCopy(const ScriptValue& value, int containerLevel = 0) {
        return storedCopy(value, containerLevel + 1);
    }
    void checkTextLength(qsizetype length);
    void checkListSize(std::size_t size);

    const Syntax::Script& script_;
    ScriptLimits limits_;
    std::stop_token stop_;
    QHash<QString, ScriptValue> properties_;
    std::deque<Frame> frames_;
    int depth_ = 0;
    int callDepth_ = 0;
    std::int64_t steps_ = 0;
    std::int64_t stepLimit_;
    SystemEvents systemEvents_;
    CharacterIndex characters_;
};

}  // namespace Platform
