#include "Platform/Widgets/ColorEmoji.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace Platform {

namespace {

// A run of emoji: each shown as emoji by default or asked to be by U+FE0F, with its keycap,
// skin tone and joined parts.
const QString emojiRun = QStringLiteral(
    "(?:(?:\\p{Emoji_Presentation}|\\p{Emoji}\\x{FE0F})"
    "(?:[\\x{FE0F}\\x{20E3}]|\\p{Emoji_Modifier}|\\x{200D}\\p{Emoji}\\x{FE0F}?)*)+");

}  // namespace

QString preferColorEmoji(const QString& html) {
    // Not inside a tag: no ">" ahead before the next "<".
    static const QRegularExpression emoji('(' + emojiRun + QStringLiteral(")(?![^<]*>)"));
    QString result = html;
    return result.replace(emoji,
                          "<span style=\"font-family:'" + colorEmojiFamily + "'\">\\1</span>");
}

void preferColorEmoji(QTextDocument& document) {
    static const QRegularExpression emoji(emojiRun);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{colorEmojiFamily});
    for (QTextCursor found = document.find(emoji); !found.isNull();
         found = document.find(emoji, found))
        found.mergeCharFormat(format);
}

}  // namespace Platform
