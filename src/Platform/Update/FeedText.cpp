/*
 * Cuts feed text to a display length without splitting a surrogate pair.
 */
#include "Platform/Update/FeedText.h"

namespace Platform {

QString shortened(const QString& text, qsizetype longest) {
    if (text.size() <= longest) return text;
    // If the cut would leave the second half of a pair behind, it moves one earlier.
    const qsizetype cut = text[longest].isLowSurrogate() ? longest - 1 : longest;
    return text.left(cut) + QStringLiteral("…");
}

}  // namespace Platform
