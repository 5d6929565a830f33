#pragma once

#include <QString>

namespace Platform::Shortcuts {

// Text as plain output prints it: control characters, which could break a line or drive the
// user's terminal, become visible escapes: \n, \r and \t, and \u followed by four hex digits
// for the others (\u001b for ESC, \u0000 for NUL, \u007f, \u0085). Everything else is kept.
QString visibleText(const QString& text);

}  // namespace Platform::Shortcuts
