#include "Platform/Widgets/ColorEmoji.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {

namespace {

// One emoji: shown as emoji by default or asked to be by U+FE0F, with its keycap, skin tone,
// tags (the flags of regions) and joined parts. Runs are put together from single emoji: a pattern
// for a whole run keeps state for each emoji in it, and gives up on long runs.
const QRegularExpression& emojiPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("(?:\\p{Emoji_Presentation}|\\p{Emoji}\\x{FE0F})"
                       "(?:[\\x{FE0F}\\x{20E3}\\x{E0020}-\\x{E007F}]|\\p{Emoji_Modifier}|\\x{200D}"
                       "\\p{Emoji}\\x{FE0F}?)*"));
    return pattern;
}

// Every emoji is a character shown as emoji by default, the first being U+231A, or holds
// U+FE0F: text without a code unit this high holds none, and most text is such.
constexpr char16_t lowestEmojiUnit = 0x231A;

bool mayHoldEmoji(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar unit) { return unit.unicode() >= lowestEmojiUnit; });
}

// Where each run of emoji in a text starts and ends.
std::vector<std::pair<qsizetype, qsizetype>> emojiRuns(const QString& text) {
    std::vector<std::pair<qsizetype, qsizetype>> runs;
    if (!mayHoldEmoji(text)) return runs;
    for (const QRegularExpressionMatch& found : emojiPattern().globalMatch(text)) {
        if (!runs.empty() && runs.back().second == found.capturedStart())
            runs.back().second = found.capturedEnd();
        else
            runs.emplace_back(found.capturedStart(), found.capturedEnd());
    }
    return runs;
}

QString withEmojiInColour(const QString& text) {
    QString result;
    qsizetype copied = 0;
    for (const auto& [start, end] : emojiRuns(text)) {
        result += QStringView(text).sliced(copied, start - copied);
        result += "<span style=\"font-family:'" + colorEmojiFamily + "'\">";
        result += QStringView(text).sliced(start, end - start);
        result += QStringLiteral("</span>");
        copied = end;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

}  // namespace

QString preferColorEmoji(const QString& html) {
    // Text between tags only; a "<" without a ">" after it starts text.
    QString result;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf('<', at);
        const qsizetype close = open < 0 ? -1 : html.indexOf('>', open);
        const qsizetype textEnd = close < 0 ? html.size() : open;
        result += withEmojiInColour(html.sliced(at, textEnd - at));
        if (close < 0) break;
        result += QStringView(html).sliced(open, close + 1 - open);
        at = close + 1;
    }
    return result;
}

void preferColorEmoji(QTextDocument& document) {
    const std::vector<std::pair<qsizetype, qsizetype>> runs = emojiRuns(document.toPlainText());
    if (runs.empty()) return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{colorEmojiFamily});
    // The plain text has a character for each of the document's, so positions carry over. One
    // edit for all runs: the document lays its text out again once rather than after each run,
    // which for a paragraph dense with emoji grows with the square of their number.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const auto& [start, end] : runs) {
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

}  // namespace Platform
