#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace Platform {

// The colour drawn behind a widget: that of the nearest ancestor (or the widget itself) that
// fills its background, the style's frame of a tab page, or the window's colour.
QColor surfaceColor(const QWidget* widget);

// For a widget whose background its parent paints (a row of a list): the palette colour drawn
// there, which surfaceColor then takes.
void markSurface(QWidget* widget, QPalette::ColorRole role);

}  // namespace Platform
