/*
 * Implements the WCAG contrast ratio from relative luminance and builds colours on it.
 * readableTextColor picks black or white by that ratio, blended mixes channels by opacity, and
 * contrastingColor uses both to push a colour toward black or white until it reaches a ratio.
 */
#include "Platform/Widgets/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Relative luminance: each sRGB channel made linear, weighted by how bright the eye finds it.
double luminance(const QColor& color) {
    const auto linear = [](float channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    const double one = luminance(first);
    const double other = luminance(second);
    // With 0.05 added to each side, black against white gives 1.05 / 0.05 = 21.
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

QColor readableTextColor(const QColor& background) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black wins.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QColor blended(const QColor& color, const QColor& background, double opacity) {
    const QColor top = color.toRgb();
    const QColor bottom = background.toRgb();
    const auto mix = [opacity](float one, float other) {
        return std::clamp(one * opacity + other * (1.0 - opacity), 0.0, 1.0);
    };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

QColor contrastingColor(const QColor& color, const QColor& background, double ratio) {
    // The colour's own alpha is laid over the background first, since the ratio holds only for
    // opaque colours; blended always returns an opaque colour.
    const QColor opaque = blended(color, background, color.alphaF());
    if (contrastRatio(opaque, background) >= ratio) return opaque;
    const QColor extreme = readableTextColor(background);
    // The share of black or white grows in small steps until the colour stands out enough.
    for (int step = 1; step <= 20; ++step) {
        // Steps of 5%: the twentieth is pure black or white, so the final return is reached only
        // when even that falls short.
        const QColor moved = blended(extreme, opaque, step / 20.0);
        if (contrastRatio(moved, background) >= ratio) return moved;
    }
    return extreme;
}

}  // namespace Platform
