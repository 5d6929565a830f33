/*
 * Carries out Move/Resize Window and builds its parameter summary. The summary follows the chosen
 * manipulation: resize shows width and height, move and resize shows position and then size on two
 * lines, and move shows the position only. Each value in it is marked by a symbol glyph and
 * followed by the unit. perform resolves the window, throws when it is gone and counts the run. It
 * then dispatches to file-local move and resize helpers, which choose the point or percent form of
 * the wrapper's geometry call by unit, and hands the input entity back.
 */
#include "Actions/Windows/MoveResizeWindow.h"

#include "Core/Accessibility/AxeWindow.h"
#include "Core/Services/MakeLogger.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_MoveResizeWindow;

namespace {

// Symbols of the system font's private-use area that mark the values in the summary.
QString symbol(char32_t codePoint) {
    // These code points lie beyond U+FFFF, so each resulting QString holds a surrogate pair and
    // has length 2.
    return QString::fromUcs4(&codePoint, 1);
}
// Made once at static initialization and shared by every summary the definition builds.
const QString xSymbol = symbol(U'\U0010010C');
const QString ySymbol = symbol(U'\U00100BF4');
const QString widthSymbol = symbol(U'\U00100480');
const QString heightSymbol = symbol(U'\U0010047C');

}  // namespace

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    using Summary = Platform::Summary<Self>;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_MoveResizeWindow",
        "Move/Resize Window (β)",
        {
            parameter(&Self::window, "window", "Windows Reference", "The window to be configured."),
            parameter(&Self::desiredManipulation, "desiredManipulation", "Window manipulation",
                      "Should the window be moved, resized, or both?")
                .defaultValue(WindowManipulationSelection::move),
            parameter(&Self::unit, "unit", "Size unit",
                      "Specify if the entered values are percent or pixels.")
                .defaultValue(SizeUnit::percent),
            parameter(&Self::posX, "posX", "Position X",
                      "The desired horizontal position of the window's upper left corner, in the "
                      "selected unit, measured from the upper left corner of the current screen. "
                      "Optional."),
            parameter(&Self::posY, "posY", "Position Y",
                      "The desired vertical position of the window's upper left corner, in the "
                      "selected unit, measured from the upper left corner of the current screen. "
                      "Optional."),
            parameter(&Self::width, "width", "Width",
                      "The desired width of the window, in the selected unit. Optional."),
            parameter(&Self::height, "height", "Height",
                      "The desired height of the window, in the selected unit. Optional."),
        },
        [](const Self& action) {
            // The summary is chosen per action value, so changing the manipulation parameter
            // changes which position and size rows appear.
            switch (action.desiredManipulation) {
                case WindowManipulationSelection::resize:
                    return Summary({&Self::desiredManipulation, " ", &Self::window, " to\n",
                                    widthSymbol, &Self::width, &Self::unit, "  ", heightSymbol,
                                    &Self::height, &Self::unit});
                case WindowManipulationSelection::moveAndResize:
                    return Summary({&Self::desiredManipulation, " ", &Self::window, " to\n",
                                    xSymbol, &Self::posX, &Self::unit, "  ", ySymbol, &Self::posY,
                                    &Self::unit, "\n", widthSymbol, &Self::width, &Self::unit, "  ",
                                    heightSymbol, &Self::height, &Self::unit});
                // Covers move and any value outside the enumerators, and shows only the position.
                default:
                    return Summary({&Self::desiredManipulation, " ", &Self::window, " to\n",
                                    xSymbol, &Self::posX, &Self::unit, "  ", ySymbol, &Self::posY,
                                    &Self::unit});
            }
        }};
    return definition;
}

namespace {

// With pixels the integers are converted to double and passed as points; otherwise they go to the
// percent call as they are. The wrapper's returned pointer is handed back so that moveAndResize
// can chain the resize onto it.
std::shared_ptr<AxeWindow> move(AxeWindow& window, SizeUnit unit, qint64 x, qint64 y) {
    if (unit == SizeUnit::pixels) return window.moveTo(double(x), double(y));
    return window.moveToPercent(x, y);
}

std::shared_ptr<AxeWindow> resize(AxeWindow& window, SizeUnit unit, qint64 width, qint64 height) {
    if (unit == SizeUnit::pixels) return window.resizeTo(double(width), double(height));
    return window.resizeToPercent(width, height);
}

}  // namespace

WindowEntity Self::perform(std::stop_token) const {
    const auto live = window.axeWindow();
    if (!live) throw AxeError(AxeError::windowNotFound);
    countActionRun();
    switch (desiredManipulation) {
        case WindowManipulationSelection::move:
            // The returned window is not needed for a plain move or resize, so a step that could
            // not be made goes unreported.
            move(*live, unit, posX, posY);
            break;
        case WindowManipulationSelection::resize:
            resize(*live, unit, width, height);
            break;
        case WindowManipulationSelection::moveAndResize:
            // A move that could not be made (no screen, no frame) skips the resize too.
            if (const auto moved = move(*live, unit, posX, posY))
                resize(*moved, unit, width, height);
            break;
    }
    if (Platform::Logger::isDebugEnabled())
        makeLogger<Self>().debug("%s", window.descriptionText());
    // Hands on the entity it was given, not a fresh snapshot taken after the change.
    return window;
}
