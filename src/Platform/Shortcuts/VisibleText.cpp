/*
 * Copies text one character at a time and replaces each Unicode control character (category Cc)
 * with a backslash escape, so "A", CR, LF prints as A\r\n on one line.
 */
#include "Platform/Shortcuts/VisibleText.h"

namespace Platform::Shortcuts {

QString visibleText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            shown += c;
        } else if (c == u'\n') {
            shown += QStringLiteral("\\n");
        } else if (c == u'\r') {
            shown += QStringLiteral("\\r");
        } else if (c == u'\t') {
            shown += QStringLiteral("\\t");
        } else {
            // A QChar is one UTF-16 unit, so the zero-padded value always fills exactly four hex
            // digits.
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        }
    }
    return shown;
}

}  // namespace Platform::Shortcuts
