#pragma once

#include <QString>
#include <QTextFormat>

#include "Platform/Markdown/MarkdownTextContent.h"

class QTextDocument;
class QTextFragment;

namespace Platform {

// Colour emoji laid out as inline objects. Text shaping reads a colour glyph's picture again
// for its width every time it shapes, and a block is shaped anew at every width it is laid out
// at: a paragraph dense with emoji cost a millisecond an emoji for each width. An object is
// measured once for each font and emoji, and drawn from a picture kept for each.

constexpr int emojiObjectType = QTextFormat::UserObject + 1;
// The emoji an object stands for.
constexpr int emojiTextProperty = QTextFormat::UserProperty + 2;
// Its measurements in its font, kept by its format: a document asks for an object's size each
// time it lays its line out.
constexpr int emojiSizeProperty = QTextFormat::UserProperty + 3;
constexpr int emojiBaselineProperty = QTextFormat::UserProperty + 4;  // below the top
constexpr int emojiPictureProperty = QTextFormat::UserProperty + 5;   // the font's key and emoji

// Makes each emoji (grapheme cluster) of the runs in the colour emoji font an object standing
// for it. Returns whether there were any.
bool emojiAsObjects(MarkdownTextContent& content);

// Lets a document lay out and draw the emoji objects written into it.
void handleEmojiObjects(QTextDocument& document);

// The text a fragment stands for: its emoji objects as their emoji.
QString writtenText(const QTextFragment& fragment);
// A document's plain text, its emoji objects as their emoji.
QString writtenPlainText(const QTextDocument& document);

}  // namespace Platform
