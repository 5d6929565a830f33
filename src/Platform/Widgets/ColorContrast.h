#pragma once

#include <QColor>

namespace Platform {

// The contrast ratio of two opaque colours as WCAG 2.x defines it: from 1 (the same) to 21
// (black and white). Text needs 4.5 against its background to be readable.
double contrastRatio(const QColor& first, const QColor& second);

// Black or white, whichever stands out more from the background.
QColor readableTextColor(const QColor& background);

}  // namespace Platform
