#pragma once

#include <QColor>
#include <QPalette>
#include <functional>

class QWidget;

namespace Platform {

// Picks a colour from the palette the widget inherits and the colour drawn behind it.
using ColorChoice = std::function<QColor(const QPalette& inherited, const QColor& surface)>;

// Keeps one colour of the widget's palette chosen for the surface the widget is drawn on,
// choosing anew whenever the widget is shown, moves or its inherited palette changes.
void keepReadable(QWidget* widget, QPalette::ColorRole role, ColorChoice choose);

// The choices of our texts: the secondary text (the window's text, dimmed as far as it stays
// readable, at most as strong as the main text) and links (the palette's link colour, made
// readable where needed).
QColor secondaryTextColor(const QPalette& inherited, const QColor& surface);
QColor linkColor(const QPalette& inherited, const QColor& surface);

}  // namespace Platform
