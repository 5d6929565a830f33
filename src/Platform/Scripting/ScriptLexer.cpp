/*
 * Turns script source into tokens in one left-to-right pass: run() inspects the current character
 * and hands off to a reader for comments, texts, numbers, words, barred words or symbols, each of
 * which advances i_ past what it consumed. line_ is advanced by every line break, including those
 * inside block comments, texts and joined lines, so tokens and errors name their source line. A
 * line break yields a lineEnd token only after a non-lineEnd token. Malformed input throws
 * ScriptError through fail(), with the line in the message.
 */
#include "Platform/Scripting/ScriptLexer.h"

#include "Platform/Scripting/ScriptError.h"

namespace Platform {

namespace {

constexpr char16_t continuation = u'\u00AC';  // ¬

// Prefixes the message with its line; never returns.
[[noreturn]] void fail(int number, int line, const QString& message) {
    throw ScriptError(number, QStringLiteral("Line %1: %2").arg(line).arg(message));
}

// CR, LF and the Unicode line and paragraph separators all break lines; a CR LF pair is consumed
// as one break in consumeLineBreak.
bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

class Lexer {
public:
    // Only a reference to the source is kept, so the string must outlive the lexer; tokenizeScript
    // uses it within a single expression.
    explicit Lexer(const QString& source) : s_(source) {}

    std::vector<ScriptToken> run() {
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (isLineBreak(c)) {
                lineBreak();
                continue;
            }
            if (c.isSpace()) {
                ++i_;
                continue;
            }
            if (c == continuation) {
                joinNextLine();
                continue;
            }
            // "--" and "#" comments stop before the line break, which is left for the next
            // iteration so it can still end the statement.
            if (c == u'-' && peek(1) == u'-') {
                skipToLineEnd();
                continue;
            }
            if (c == u'#') {
                skipToLineEnd();
                continue;
            }
            if (c == u'(' && peek(1) == u'*') {
                skipBlockComment();
                continue;
            }
            if (c == u'"') {
                text();
                continue;
            }
            // ".5" starts a number, but a "." without a digit after it falls through to symbol()
            // and is refused there.
            if (c.isDigit() || (c == u'.' && peek(1).isDigit())) {
                number();
                continue;
            }
            if (isWordStart(c)) {
                word();
                continue;
            }
            if (c == u'|') {
                barredWord();
                continue;
            }
            // Straight and typographic apostrophes both form the possessive, and only when the s
            // ends the word.
            if ((c == u'\'' || c == u'\u2019') && (peek(1) == u's' || peek(1) == u'S') &&
                !isWordPart(peek(2))) {
                push(ScriptToken::Kind::possessive, QStringLiteral("'s"), 2);
                continue;
            }
            symbol();
        }
        // Input that doesn't end in a line break still gets a closing lineEnd, so the last
        // statement is ended like all the others before the end token.
        if (!tokens_.empty() && tokens_.back().kind != ScriptToken::Kind::lineEnd)
            tokens_.push_back(make(ScriptToken::Kind::lineEnd, {}, i_, i_));
        tokens_.push_back(make(ScriptToken::Kind::end, {}, i_, i_));
        return std::move(tokens_);
    }

private:
    // Past the end this returns a null QChar, which passes none of the character tests used here,
    // so callers need no bounds check.
    QChar peek(qsizetype ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : QChar(); }

    ScriptToken make(ScriptToken::Kind kind, QString text, qsizetype start, qsizetype end) const {
        ScriptToken token;
        token.kind = kind;
        token.text = std::move(text);
        token.line = line_;
        token.start = int(start);
        token.end = int(end);
        return token;
    }

    void push(ScriptToken::Kind kind, QString text, qsizetype length) {
        tokens_.push_back(make(kind, std::move(text), i_, i_ + length));
        i_ += length;
    }

    void consumeLineBreak() {
        // CR LF counts as one break and one line.
        if (s_[i_] == u'\r' && peek(1) == u'\n') ++i_;
        ++i_;
        ++line_;
    }

    void lineBreak() {
        // Emitting only after a real token means blank lines, comment-only lines and leading
        // breaks add no lineEnd.
        if (!tokens_.empty() && tokens_.back().kind != ScriptToken::Kind::lineEnd)
            tokens_.push_back(make(ScriptToken::Kind::lineEnd, {}, i_, i_ + 1));
        consumeLineBreak();
    }

    // "¬" continues the statement: skip blanks and a trailing comment up to the line break.
    void joinNextLine() {
        // Only blanks or a "--" comment may follow the sign on its line; the break is then
        // consumed without a lineEnd, which joins the two lines into one statement. A "¬" at the
        // very end of input just ends it.
        ++i_;
        while (i_ < s_.size() && !isLineBreak(s_[i_])) {
            if (s_[i_] == u'-' && peek(1) == u'-') {
                skipToLineEnd();
                break;
            }
            if (!s_[i_].isSpace())
                fail(ScriptErrorNumber::syntax, line_, "Expected line break after \"¬\".");
            ++i_;
        }
        if (i_ < s_.size()) consumeLineBreak();
    }

    void skipToLineEnd() {
        while (i_ < s_.size() && !isLineBreak(s_[i_])) ++i_;
    }

    void skipBlockComment() {
        const int startLine = line_;
        // depth counts open "(*", so "(* a (* b *) c *)" reaches zero, and returns, only at the
        // final "*)".
        int depth = 0;
        while (i_ < s_.size()) {
            if (s_[i_] == u'(' && peek(1) == u'*') {
                ++depth;
                i_ += 2;
            } else if (s_[i_] == u'*' && peek(1) == u')') {
                i_ += 2;
                if (--depth == 0) return;
            } else if (isLineBreak(s_[i_])) {
                consumeLineBreak();
            } else {
                ++i_;
            }
        }
        // The error names the line the comment opened on, not the line where input ran out.
        fail(ScriptErrorNumber::expectedButFound, startLine,
             "Expected \"*)\" but found end of script.");
    }

    // The token holds the decoded value, spans both quotes in the source, and carries the line
    // where the text opened even when it runs over several lines.
    void text() {
        const qsizetype start = i_;
        const int startLine = line_;
        QString value;
        ++i_;
        while (true) {
            if (i_ >= s_.size())
                fail(ScriptErrorNumber::expectedButFound, startLine,
                     "Expected \"\"\" but found end of script.");
            const QChar c = s_[i_];
            if (c == u'"') {
                ++i_;
                break;
            }
            if (c == u'\\') {
                const QChar e = peek(1);
                switch (e.unicode()) {
                    case u'"':
                        value += u'"';
                        break;
                    case u'\\':
                        value += u'\\';
                        break;
                    case u't':
                        value += u'\t';
                        break;
                    case u'r':
                        value += u'\r';
                        break;
                    case u'n':
                        value += u'\n';
                        break;
                    default:
                        fail(ScriptErrorNumber::syntax, line_,
                             QStringLiteral("Unknown escape sequence \"\\%1\" in a text.").arg(e));
                }
                i_ += 2;
                continue;
            }
            if (isLineBreak(c)) {
                // A raw line break inside the quotes belongs to the text.
                const qsizetype from = i_;
                consumeLineBreak();
                // The break is copied as written, so a CR LF inside the quotes stays two
                // characters in the value while line_ advances by one.
                value += s_.mid(from, i_ - from);
                continue;
            }
            value += c;
            ++i_;
        }
        ScriptToken token = make(ScriptToken::Kind::text, value, start, i_);
        token.line = startLine;
        tokens_.push_back(token);
    }

    // Reads digits, an optional fraction, then an exponent only when a digit follows the e (after
    // an optional sign); "2e" stops before the e, which the word check below then refuses.
    void number() {
        const qsizetype start = i_;
        bool integer = true;
        while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        if (i_ < s_.size() && s_[i_] == u'.' && peek(1).isDigit()) {
            integer = false;
            ++i_;
            while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        } else if (i_ < s_.size() && s_[i_] == u'.' && !isWordStart(peek(1))) {
            integer = false;  // "1." is a real
            ++i_;
        }
        if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
            qsizetype j = i_ + 1;
            if (j < s_.size() && (s_[j] == u'+' || s_[j] == u'-')) ++j;
            if (j < s_.size() && s_[j].isDigit()) {
                integer = false;
                i_ = j;
                while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
            }
        }
        const QString written = s_.mid(start, i_ - start);
        ScriptToken token = make(ScriptToken::Kind::number, written, start, i_);
        bool ok = false;
        token.number = written.toDouble(&ok);
        if (!ok) fail(ScriptErrorNumber::syntax, line_, "Unreadable number \"" + written + "\".");
        // integer also needs the value to fit a 32-bit signed int, so 3000000000 is a real though
        // written without fraction.
        token.integer = integer && token.number <= 2147483647.0;
        // A number may not run straight into a word, so "3x" is refused rather than read as 3 then
        // x.
        if (isWordStart(peek(0)))
            fail(ScriptErrorNumber::expectedButFound, line_,
                 "Expected end of line, etc. but found identifier.");
        tokens_.push_back(token);
    }

    void word() {
        const qsizetype start = i_;
        while (i_ < s_.size() && isWordPart(s_[i_])) ++i_;
        QString written = s_.mid(start, i_ - start);
        // "isn't" and "doesn't" are single words.
        const QString lower = written.toLower();
        // The apostrophe and t join the word only when no word character follows them; either
        // apostrophe and any case give the same lower-case form with a straight apostrophe.
        if ((lower == u"isn" || lower == u"doesn") && i_ + 1 < s_.size() &&
            (s_[i_] == u'\'' || s_[i_] == u'\u2019') &&
            (s_[i_ + 1] == u't' || s_[i_ + 1] == u'T') && !isWordPart(peek(2))) {
            i_ += 2;
            written = lower + "'t";
        }
        ScriptToken token = make(ScriptToken::Kind::word, written, start, i_);
        token.lower = written.toLower();
        tokens_.push_back(token);
    }

    void barredWord() {
        const qsizetype start = i_;
        ++i_;
        QString name;
        // Everything up to the closing bar, spaces and reserved words included, is kept verbatim;
        // barred is set so the cursor never matches the name as a keyword.
        while (i_ < s_.size() && s_[i_] != u'|') {
            if (isLineBreak(s_[i_]) || s_[i_] == u'\\')
                fail(ScriptErrorNumber::syntax, line_,
                     "An identifier between vertical bars can't hold a line break or \"\\\".");
            name += s_[i_++];
        }
        if (i_ >= s_.size())
            fail(ScriptErrorNumber::expectedButFound, line_,
                 "Expected \"|\" but found end of script.");
        ++i_;
        ScriptToken token = make(ScriptToken::Kind::word, name, start, i_);
        token.lower = name.toLower();
        token.barred = true;
        tokens_.push_back(token);
    }

    void symbol() {
        // Two-character operators are tried first so "<=" isn't read as "<" then "=".
        static const QString twoChar[] = {QStringLiteral("<="), QStringLiteral(">="),
                                          QStringLiteral("<>")};
        for (const QString& op : twoChar) {
            if (s_.mid(i_, 2) == op) {
                push(ScriptToken::Kind::symbol, op, 2);
                return;
            }
        }
        static const QString single = QStringLiteral("(){},:&+-*/^=<>\u2260\u2264\u2265\u00F7");
        const QChar c = s_[i_];
        if (single.contains(c)) {
            push(ScriptToken::Kind::symbol, QString(c), 1);
            return;
        }
        fail(ScriptErrorNumber::syntax, line_, QStringLiteral("Unknown token \"%1\".").arg(c));
    }

    const QString& s_;
    // Index of the next unread UTF-16 unit in s_.
    qsizetype i_ = 0;
    // One-based line of the character at i_.
    int line_ = 1;
    std::vector<ScriptToken> tokens_;
};

}  // namespace

std::vector<ScriptToken> tokenizeScript(const QString& source) {
    return Lexer(source).run();
}

QString describeToken(const ScriptToken& token) {
    switch (token.kind) {
        case ScriptToken::Kind::end:
            return QStringLiteral("end of script");
        case ScriptToken::Kind::lineEnd:
            return QStringLiteral("end of line");
        case ScriptToken::Kind::text:
            // A text shows inside doubled quotes, so the text abc reads as ""abc"".
            return "\"\"" + token.text + "\"\"";
        case ScriptToken::Kind::word:
            return "\"" + (token.barred ? "|" + token.text + "|" : token.text) + "\"";
        default:
            return "\"" + token.text + "\"";
    }
}

}  // namespace Platform
