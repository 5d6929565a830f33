/*
 * Holds the reserved word set and the error helpers of the token cursor. Each expect method either
 * consumes the token it needs or throws ScriptError through expected() and fail(), the message
 * naming the line of the token found and describing it.
 */
#include "Platform/Scripting/ScriptTokenCursor.h"

#include "Platform/Scripting/ScriptError.h"

namespace Platform {

// All entries are lower-case because tokens are matched by their lower field; barred words bypass
// the set.
const QSet<QString>& reservedScriptWords() {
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

void ScriptTokenCursor::fail(int number, int line, const QString& message) const {
    throw ScriptError(number, QStringLiteral("Line %1: %2").arg(line).arg(message));
}

void ScriptTokenCursor::expected(const QString& what) const {
    fail(ScriptErrorNumber::expectedButFound, peek().line,
         "Expected " + what + " but found " + describeToken(peek()) + ".");
}

void ScriptTokenCursor::expectWord(const char* word) {
    if (!acceptWord(word)) expected(QStringLiteral("\"%1\"").arg(QLatin1String(word)));
}

void ScriptTokenCursor::expectSymbol(const char* symbol) {
    if (!acceptSymbol(symbol)) expected(QStringLiteral("\"%1\"").arg(QLatin1String(symbol)));
}

void ScriptTokenCursor::expectStatementEnd() {
    if (!atStatementEnd()) expected("end of line");
}

QString ScriptTokenCursor::expectName(const QString& what) {
    const ScriptToken& t = peek();
    // A reserved word is accepted only between bars, so |repeat| is a valid name; the name is
    // returned as written, keeping its case.
    if (t.kind != Kind::word || (!t.barred && reservedScriptWords().contains(t.lower)))
        expected(what);
    return next().text;
}

}  // namespace Platform
