#pragma once

#include <QString>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Screen/Screen.h"

// Screens report rectangles with the origin at the primary screen's bottom-left corner, y up;
// accessibility uses the primary screen's top-left corner, y down. The primary screen (the
// first one) is the pivot for both directions, whichever screen is the main one.

// The height of the primary screen, or of the given screen when the provider lists none.
double axPrimaryScreenHeight(const Platform::Screen& fallback);

// The usable area of a screen (without menu bar and dock) in accessibility coordinates, each
// component truncated toward zero to whole points.
Platform::AXRect axVisibleFrame(const Platform::Screen& screen);

// The top-left corner of a screen's full frame in accessibility coordinates.
Platform::AXPoint axScreenOrigin(const Platform::Screen& screen);

// The standard textual form of geometry for logs: "(0.0, 25.0, 1440.0, 875.0)", "1430.0".
QString axNumberText(double value);
QString axRectText(const Platform::AXRect& rect);
