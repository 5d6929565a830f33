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

}  // namespace TestSupport
