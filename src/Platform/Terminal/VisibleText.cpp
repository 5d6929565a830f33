/*
 * Escapes text for terminal output one UTF-16 unit at a time. The backslash and the three common
 * whitespace controls get short escapes, other controls and layout characters get a four-digit hex
 * escape, and everything else is copied as it is.
 */
#include "Platform/Terminal/VisibleText.h"

namespace Platform {

namespace {

// Line and paragraph separators break a line; bidirectional controls reorder what a terminal
// shows after them.
bool isLayoutControl(char16_t c) {
    return c == 0x2028 || c == 0x2029 || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString visibleText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\') {
            shown += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            shown += QStringLiteral("\\n");
        } else if (c == u'\r') {
            shown += QStringLiteral("\\r");
        } else if (c == u'\t') {
            shown += QStringLiteral("\\t");
        } else if (c.category() == QChar::Other_Control || isLayoutControl(c.unicode())) {
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace Platform
