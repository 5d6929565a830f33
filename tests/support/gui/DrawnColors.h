#pragma once

#include <QColor>

class QWidget;

namespace TestSupport {

// The colours a widget draws: the one most of it shows (a button's fill) and the one that
// stands out most from it (its title's ink).
struct DrawnColors {
    QColor fill;
    QColor ink;
};
DrawnColors drawnColors(QWidget& widget);

// Whether a pixel is drawn in a strong colour, as colour emoji are (text is black or gray).
inline bool isStrongColour(const QColor& pixel) {
    return pixel.hsvSaturationF() > 0.5 && pixel.valueF() > 0.4;
}

}  // namespace TestSupport
