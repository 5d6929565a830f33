/*
 * Grabs a widget's picture and counts its pixel colours. The fill is the most frequent colour, and
 * the ink is the colour with the highest contrast against that fill.
 */
#include "support/gui/DrawnColors.h"

#include <QImage>
#include <QWidget>
#include <map>

#include "Platform/Widgets/ColorContrast.h"

namespace TestSupport {

DrawnColors drawnColors(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    // The search starts at the lowest QRgb, and only a strictly larger count replaces it, so a tie
    // keeps the smaller colour value.
    QRgb fill = counts.begin()->first;
    for (const auto& [color, count] : counts)
        if (count > counts[fill]) fill = color;
    // The ink starts as the fill itself, so a widget drawn in one colour returns that colour as
    // both fill and ink.
    QColor ink(fill);
    for (const auto& each : counts) {
        const QColor color(each.first);
        if (Platform::contrastRatio(color, QColor(fill)) >
            Platform::contrastRatio(ink, QColor(fill)))
            ink = color;
    }
    return {QColor(fill), ink};
}

}  // namespace TestSupport
