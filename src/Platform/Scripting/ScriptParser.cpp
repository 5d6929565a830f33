/*
 * Parses the top level of a script: use statements, properties, handlers and loose statements,
 * each closed by a statement end. Property and handler names are compared without regard to case,
 * and a repeat of either is an error. Statements outside any handler are gathered in order into an
 * implicit run handler, which clashes with an explicit one. Token reading and error reporting come
 * from ScriptTokenCursor, which ScriptGrammar builds on.
 */
#include "Platform/Scripting/ScriptParser.h"

#include <QSet>

#include "Platform/Scripting/ScriptGrammar.h"

namespace Platform {

using namespace Syntax;

Script ScriptGrammar::script() {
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
            // The implicit run handler takes the line of its first loose statement, where a clash
            // with an explicit run is reported.
            if (!hasImplicitRun) implicitRun.line = t.line;
            hasImplicitRun = true;
            implicitRun.body.push_back(parseStatement());
            expectStatementEnd();
        }
    }
    if (hasImplicitRun) {
        // Checked after the loop, so an explicit run clashes whether it comes before or after the
        // loose statements.
        if (script.handlers.count("run"))
            fail(ScriptErrorNumber::duplicateHandler, implicitRun.line,
                 "The handler run is defined more than once.");
        script.handlers.emplace("run", std::move(implicitRun));
    }
    return script;
}

void ScriptGrammar::parseUse(Script& script) {
    // Consumes "use" and keeps its line for the framework error.
    const int line = next().line;
    if (acceptWord("scripting")) {
        expectWord("additions");
    } else if (acceptWord("framework")) {
        if (!at(Kind::text)) expected("a framework name");
        const QString framework = next().text;
        // Only "Foundation" is accepted, compared with case; it sets usesFoundation.
        if (framework != "Foundation")
            fail(ScriptErrorNumber::syntax, line,
                 "The framework \"" + framework + "\" is not available.");
        script.usesFoundation = true;
    } else if (acceptWord("applescript")) {
        if (acceptWord("version")) {
            if (!at(Kind::text)) expected("a version text");
            // The version text is consumed and not checked.
            next();
        }
    } else {
        expected("\"scripting additions\", \"framework\" or \"AppleScript\"");
    }
    expectStatementEnd();
}

Property ScriptGrammar::parseProperty() {
    Property property;
    property.line = next().line;
    property.name = expectName("a property name");
    expectSymbol(":");
    property.initializer = parseExpression();
    expectStatementEnd();
    return property;
}

Script parseScript(const QString& source) {
    return ScriptGrammar(source).script();
}

}  // namespace Platform
