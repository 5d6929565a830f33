#pragma once

#include <QSet>
#include <QString>
#include <algorithm>
#include <vector>

#include "Platform/Scripting/ScriptLexer.h"

namespace Platform {

// Words that cannot start an expression (or be a variable) without bars.
const QSet<QString>& reservedScriptWords();

// The parser's reading position in the tokens of a script, and the syntax errors it reports
// there.
class ScriptTokenCursor {
protected:
    using Kind = ScriptToken::Kind;

    explicit ScriptTokenCursor(const QString& source) : tokens_(tokenizeScript(source)) {}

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

    // Syntax errors, their message naming the line.
    [[noreturn]] void fail(int number, int line, const QString& message) const;
    [[noreturn]] void expected(const QString& what) const;
    void expectWord(const char* word);
    void expectSymbol(const char* symbol);
    void expectStatementEnd();
    // A name that is no reserved word (unless barred), consumed.
    QString expectName(const QString& what);

private:
    std::vector<ScriptToken> tokens_;
    std::size_t pos_ = 0;
};

}  // namespace Platform
