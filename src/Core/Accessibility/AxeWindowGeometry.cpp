// The window operations that move and resize within the main screen's usable area.

#include <algorithm>

#include "Core/Accessibility/AxeScreenGeometry.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Platform/Screen/Screen.h"

namespace {

// Inclusive clamp that stays defined when the range is empty (a screen under 1 point).
template <class T>
T clampTo(T value, T lowest, T highest) {
    // std::clamp requires lowest ≤ highest; here lowest 0 and highest -0.5 (a 0.5-point screen)
    // give -0.5.
    return std::min(std::max(value, lowest), highest);
}

double percentOf(std::int64_t percent, std::int64_t lowest, double extent) {
    // Percent 50 of 1440 gives 720; 150 clamps to 100 and gives 1440; -5 clamps to the lowest, 0
    // or 1.
    return double(clampTo<std::int64_t>(percent, lowest, 100)) * extent / 100.0;
}

}  // namespace

std::shared_ptr<AxeWindow> AxeWindow::moveTo(std::optional<double> x, std::optional<double> y) {
    const auto current = frame();
    const auto screen = Platform::screenProvider()->mainScreen();
    if (!current || !screen) return nullptr;
    // Target coordinates are relative to this corner of the screen's full frame.
    const auto origin = axScreenOrigin(*screen);
    const auto usable = axVisibleFrame(*screen);

    Platform::AXPoint target = current->origin;
    // Clamping to [0, width - 1] keeps the corner on the usable area: x 2000 with usable width
    // 1440 becomes 1439, plus origin.x.
    if (x) target.x = clampTo(*x, 0.0, usable.size.width - 1) + origin.x;
    if (y) target.y = clampTo(*y, 0.0, usable.size.height - 1) + origin.y;
    (void)Platform::axSetAttributeValue(element(), "AXPosition",
                                        Platform::axValueCreatePoint(target));
    // The write's status is dropped, so this returns the window even when the application refuses
    // the move.
    return shared_from_this();
}

std::shared_ptr<AxeWindow> AxeWindow::moveToPercent(std::optional<std::int64_t> x,
                                                    std::optional<std::int64_t> y) {
    const auto current = frame();
    const auto screen = Platform::screenProvider()->mainScreen();
    if (!current || !screen) return nullptr;
    const auto usable = axVisibleFrame(*screen);

    // The usable area starts below the menu bar, which the screen frame includes.
    const double left = x ? percentOf(*x, 0, usable.size.width) : current->origin.x;
    // The menu bar's height is added back because moveTo measures from the screen frame: screen
    // height 900, usable 875 and y 0 give top 25; y 100 gives 900, which moveTo clamps to 874.
    const double top =
        y ? percentOf(*y, 0, usable.size.height) + (screen->frame.height - usable.size.height)
          : current->origin.y;
    return moveTo(left, top);
}

std::shared_ptr<AxeWindow> AxeWindow::resizeTo(std::optional<double> width,
                                               std::optional<double> height) {
    const auto current = frame();
    const auto screen = Platform::screenProvider()->mainScreen();
    if (!current || !screen) return nullptr;
    const auto usable = axVisibleFrame(*screen);

    Platform::AXSize target = current->size;
    // Each side is kept within [1, usable extent]: width 0 becomes 1 and 5000 becomes 1440.
    if (width) target.width = clampTo(*width, 1.0, usable.size.width);
    if (height) target.height = clampTo(*height, 1.0, usable.size.height);
    (void)Platform::axSetAttributeValue(element(), "AXSize", Platform::axValueCreateSize(target));
    return shared_from_this();
}

std::shared_ptr<AxeWindow> AxeWindow::resizeToPercent(std::optional<std::int64_t> width,
                                                      std::optional<std::int64_t> height) {
    const auto current = frame();
    const auto screen = Platform::screenProvider()->mainScreen();
    if (!current || !screen) return nullptr;
    const auto usable = axVisibleFrame(*screen);

    // The lowest percent is 1, so 0 on a usable width of 1440 gives 14.4, which resizeTo keeps
    // unrounded.
    const double newWidth = width ? percentOf(*width, 1, usable.size.width) : current->size.width;
    const double newHeight =
        height ? percentOf(*height, 1, usable.size.height) : current->size.height;
    // resizeTo reads the frame and screen again and gives nullptr if either is now missing.
    return resizeTo(newWidth, newHeight);
}
