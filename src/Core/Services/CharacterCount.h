#pragma once

#include <QString>

// The number of user-perceived characters (grapheme clusters) in a text.
qsizetype characterCount(const QString& text);
