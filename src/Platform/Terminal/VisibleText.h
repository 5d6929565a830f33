#pragma once

#include <QString>

namespace Platform {

// Text as it goes to a terminal (plain output, standard error, log lines): what could break a
// line, drive the user's terminal or reorder what it shows becomes a visible escape: \n, \r and
// \t; \u followed by four hex digits for the other control characters (\u001b for ESC, \u0000
// for NUL, \u007f, \u0085), the line and paragraph separators (\u2028, \u2029) and the
// bidirectional controls (\u200e, \u200f, \u061c, \u202a to \u202e, \u2066 to \u2069); a
// backslash becomes \\ so that escapes can't be mistaken for text. Everything else is kept.
QString visibleText(const QString& text);

}  // namespace Platform
