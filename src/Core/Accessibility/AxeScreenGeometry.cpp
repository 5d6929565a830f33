/*
 * Converts screen rectangles from the bottom-left, y-up form into accessibility coordinates by
 * flipping y against the primary screen's height, and formats geometry as text for logs.
 * axVisibleFrame and axScreenOrigin both take their pivot from axPrimaryScreenHeight, and
 * axRectText builds on axNumberText.
 */
#include "Core/Accessibility/AxeScreenGeometry.h"

#include <QLocale>
#include <cmath>

using Platform::AXPoint;
using Platform::AXRect;
using Platform::Screen;

double axPrimaryScreenHeight(const Screen& fallback) {
    const auto screens = Platform::screenProvider()->screens();
    return screens.empty() ? fallback.frame.height : screens.front().frame.height;
}

AXRect axVisibleFrame(const Screen& screen) {
    const auto& visible = screen.visibleFrame;
    // The top edge in y-down terms is the primary height minus the rectangle's top in y-up terms:
    // primary height 900, visible y 0 and height 875 give 900 - 0 - 875 = 25, just below a
    // 25-point menu bar.
    const double y = axPrimaryScreenHeight(screen) - visible.y - visible.height;
    return AXRect{{std::trunc(visible.x), std::trunc(y)},
                  {std::trunc(visible.width), std::trunc(visible.height)}};
}

AXPoint axScreenOrigin(const Screen& screen) {
    const auto& frame = screen.frame;
    return AXPoint{frame.x, axPrimaryScreenHeight(screen) - frame.y - frame.height};
}

QString axNumberText(double value) {
    // Whole values under 1e15 print with one decimal (1430 gives "1430.0"); fractions, huge
    // values, NaN and infinities take the shortest round-trip form (0.5 gives "0.5").
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString axRectText(const AXRect& rect) {
    return QString("(%1, %2, %3, %4)")
        .arg(axNumberText(rect.origin.x), axNumberText(rect.origin.y),
             axNumberText(rect.size.width), axNumberText(rect.size.height));
}
