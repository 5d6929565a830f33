#pragma once

#include <QColor>

namespace Platform {

// The contrast ratio of two opaque colours as WCAG 2.x defines it: from 1 (the same) to 21
// (black and white). Text needs 4.5 against its background to be readable.
double contrastRatio(const QColor& first, const QColor& second);

// The contrast our text colours aim at. Drawn text needs 4.5:1, but anti-aliased strokes reach
// only part of their colour, small letters least, so the colours themselves aim higher.
inline constexpr double textContrastTarget = 7.0;

// Black or white, whichever stands out more from the background.
QColor readableTextColor(const QColor& background);

// The colour, moved as little as needed toward black or white (whichever stands out more from
// the background) to reach the ratio against the background.
QColor contrastingColor(const QColor& color, const QColor& background, double ratio);

// `color` laid over `background` at the given opacity.
QColor blended(const QColor& color, const QColor& background, double opacity);

}  // namespace Platform
