#pragma once

#include <QColor>

class QPushButton;

namespace Platform {

// The looks a push button can take: the desktop's standard bordered button, the filled and
// accented one of a window's main action, and a flat button that reads as a link.
enum class ButtonStyle { bordered, borderedProminent, link };

// Styles the button; `accent` is the prominent style's fill (the palette's highlight colour
// when not given), under a black or white title, whichever contrasts more with it.
void setButtonStyle(QPushButton* button, ButtonStyle style, const QColor& accent = QColor());

}  // namespace Platform
