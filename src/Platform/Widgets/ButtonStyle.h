#pragma once

#include <QColor>

class QPushButton;

namespace Platform {

// The looks a push button can take: a bordered button, the filled and accented one of a
// window's main action, and a flat, underlined button that reads as a link. The two with a face
// keep their titles clear of its edge.
enum class ButtonStyle { bordered, borderedProminent, link };

// Styles the button; `accent` is the prominent style's fill (the palette's highlight colour
// when not given), under a black or white title, whichever contrasts more with it.
void setButtonStyle(QPushButton* button, ButtonStyle style, const QColor& accent = QColor());

}  // namespace Platform
