#pragma once

#include <QString>

namespace Platform {

// Text from a feed (a version, an address, a parser's message) shown in the update dialog or
// written to the log is cut to this many characters.
inline constexpr qsizetype longestShownFeedText = 100;

// The text, or its first `longest` characters (never half of a character) and "…".
QString shortened(const QString& text, qsizetype longest = longestShownFeedText);

}  // namespace Platform
