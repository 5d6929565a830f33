#pragma once

#include <QString>

class QTextDocument;

namespace Platform {

// The colour emoji font. Text fonts often carry monochrome glyphs of some emoji (😀), which
// would win over it, since a font is only passed over for characters it lacks.
inline const QString colorEmojiFamily = QStringLiteral("Noto Color Emoji");

// Rich text with every emoji shown as emoji (emoji presentation by default or by U+FE0F, with
// its modifiers and joined parts) put in the colour emoji font. Tags are left alone.
QString preferColorEmoji(const QString& html);

// The same for a document's text.
void preferColorEmoji(QTextDocument& document);

}  // namespace Platform
