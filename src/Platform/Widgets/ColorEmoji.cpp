#include "Platform/Widgets/ColorEmoji.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace Platform {

namespace {

// A run of emoji: each shown as emoji by default or asked to be by U+FE0F, with its keycap,
// skin tone and joined parts.
const QString emojiRun = QStringLiteral(
    "(?:(?:\\p{Emoji_Presentation}|\\p{Emoji}\\x{FE0F})"
    "(?:[\\x{FE0F}\\x{20E3}]|\\p{Emoji_Modifier}|\\x{200D}\\p{Emoji}\\x{FE0F}?)*)+");

// Every run holds a character shown as emoji by default, the first being U+231A, or U+FE0F:
// text without a code unit this high holds none, and most text is such.
constexpr char16_t lowestEmojiUnit = 0x231A;

bool mayHoldEmoji(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar unit) { return unit.unicode() >= lowestEmojiUnit; });
}

}  // namespace

QString preferColorEmoji(const QString& html) {
    // Not inside a tag: no ">" ahead before the next "<".
    static const QRegularExpression emoji('(' + emojiRun + QStringLiteral(")(?![^<]*>)"));
    QString result = html;
    return result.replace(emoji,
                          "<span style=\"font-family:'" + colorEmojiFamily + "'\">\\1</span>");
}

void preferColorEmoji(QTextDocument& document) {
    const QString text = document.toPlainText();
    if (!mayHoldEmoji(text)) return;
    static const QRegularExpression emoji(emojiRun);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{colorEmojiFamily});
    // The plain text has a character for each of the document's, so positions carry over. One
    // edit for all runs: the document lays its text out again once rather than after each run,
    // which for a paragraph dense with emoji grows with the square of their number.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const QRegularExpressionMatch& found : emoji.globalMatch(text)) {
        cursor.setPosition(int(found.capturedStart()));
        cursor.setPosition(int(found.capturedEnd()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

}  // namespace Platform
