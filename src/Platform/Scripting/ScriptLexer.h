#pragma once

#include <QString>
#include <vector>

namespace Platform {

// One token of a script. Words are identifiers and keywords alike; the parser tells them apart
// by their lower-case text. A word written between vertical bars is never a keyword.
struct ScriptToken {
    enum class Kind { word, number, text, symbol, possessive, lineEnd, end };
    Kind kind = Kind::end;
    QString text;   // as written (a text literal: its value after escapes)
    QString lower;  // words: lower-cased, for keyword matching
    bool barred = false;
    bool integer = false;  // numbers written without fraction or exponent
    double number = 0;
    int line = 1;
    int start = 0;  // offsets in the source, to tell "name:" from "name :"
    int end = 0;
};

// Splits a script into tokens. Comments ("--", "#", nested "(* *)") are skipped, "¬" at the end
// of a line joins it with the next, and each line break that ends a statement becomes one
// lineEnd token. Throws ScriptError (-2740 / -2741) naming the line on malformed input.
std::vector<ScriptToken> tokenizeScript(const QString& source);

// How a token reads in an error message: "end of script", "end of line", or the token quoted.
QString describeToken(const ScriptToken& token);

}  // namespace Platform
