/*
 * Wraps one window element of an application and reads its role, subrole, window number, position
 * and size afresh on each query. Identity checks compare this window's number with that of the
 * window the owning AxeApp reports for an attribute. isMaximized compares frame() with the main
 * screen's usable area from axVisibleFrame; both truncate to whole points, so equal areas compare
 * equal. setMinimized writes only when the state would change.
 */
#include "Core/Accessibility/AxeWindow.h"

#include <cmath>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeScreenGeometry.h"
#include "Core/Services/KeyValueTable.h"
#include "Core/Services/MakeLogger.h"
#include "Platform/Screen/Screen.h"

using Platform::AXElement;
using Platform::AXRect;

std::shared_ptr<AxeWindow> AxeWindow::make(std::shared_ptr<AxeApp> app, const AXElement& element) {
    // A missing role becomes an empty string, which never equals "AXWindow", so such elements give
    // nullptr.
    if (copyStringAttribute(element, "AXRole").value_or(QString()) != "AXWindow") return nullptr;
    // The Private tag keeps construction to make(), so every AxeWindow is held by a shared_ptr and
    // shared_from_this() in the operations has an owner.
    return std::make_shared<AxeWindow>(Private{}, std::move(app), element);
}

AxeWindow::AxeWindow(Private, std::shared_ptr<AxeApp> app, const AXElement& element)
    : app_(std::move(app)), element_(element) {}

std::vector<std::shared_ptr<AxeWindow>> axeWindowsFromElements(
    const std::vector<AXElement>& elements, const std::shared_ptr<AxeApp>& app) {
    std::vector<std::shared_ptr<AxeWindow>> windows;
    for (const auto& element : elements)
        if (auto window = AxeWindow::make(app, element)) windows.push_back(std::move(window));
    return windows;
}

std::optional<std::uint32_t> AxeWindow::windowNumber() const {
    std::uint32_t number = 0;
    // The number is used only when the platform reports success; any other status gives nothing.
    if (Platform::axGetWindow(element_, number) != Platform::AXError::success) return std::nullopt;
    return number;
}

bool AxeWindow::isSameWindowAs(const QString& applicationAttribute) const {
    const auto other = app_->windowForAttribute(applicationAttribute);
    // When the application has no such window or its number is unreadable, otherNumber is empty,
    // and two empty optionals compare equal.
    const auto otherNumber = other ? other->windowNumber() : std::nullopt;
    return windowNumber() == otherNumber;
}

bool AxeWindow::isMainWindow() const {
    return isSameWindowAs("AXMainWindow");
}

bool AxeWindow::isFocused() const {
    return isSameWindowAs("AXFocusedWindow");
}

bool AxeWindow::isMaximized() const {
    const auto logger = makeLogger<AxeWindow>();
    const auto screen = Platform::screenProvider()->mainScreen();
    const auto window = frame();
    if (!screen || !window) {
        logger.debug("No screen and/or window frame found");
        return false;
    }
    const AXRect usable = axVisibleFrame(*screen);
    // Usable 1440 × 875 gives leniency 1430 × 865, so a window at the usable origin sized 1432 ×
    // 870 counts as maximized.
    const double leniencyWidth = usable.size.width - 10;
    const double leniencyHeight = usable.size.height - 10;

    // The table reads the window number and formats every value, so it is built only when debug
    // logging is on.
    if (Platform::Logger::isDebugEnabled()) {
        OrderedTextMap pairs;
        // An unreadable window number shows as 0.
        pairs.insert({"ID", QString::number(windowNumber().value_or(0))});
        pairs.insert({"Window frame", axRectText(*window)});
        pairs.insert({"Usable frame", axRectText(usable)});
        pairs.insert({"Leniency width", axNumberText(leniencyWidth)});
        pairs.insert({"Leniency height", axNumberText(leniencyHeight)});
        logger.debug("%s", keyValueTable(pairs));
    }

    if (*window == usable) return true;
    // Only the size gets leniency; a window whose origin is one point off the usable origin is
    // never maximized.
    return window->origin == usable.origin && window->size.width >= leniencyWidth &&
           window->size.height >= leniencyHeight;
}

bool AxeWindow::isFloating() const {
    const auto subrole = copyStringAttribute(element_, "AXSubrole").value_or(QString());
    return subrole == "AXFloatingWindow" || subrole == "AXSystemFloatingWindow";
}

std::optional<AXRect> AxeWindow::frame() const {
    const auto position = copyAttributeValue<Platform::AXValue>(element_, "AXPosition");
    // Each attribute must be a geometry value that converts to its type; any failure gives nothing
    // rather than a partial frame.
    if (!position || !Platform::axValueIsGeometry(*position)) return std::nullopt;
    const auto point = Platform::axValueGetPoint(*position);
    if (!point) return std::nullopt;
    const auto size = copyAttributeValue<Platform::AXValue>(element_, "AXSize");
    if (!size || !Platform::axValueIsGeometry(*size)) return std::nullopt;
    const auto extent = Platform::axValueGetSize(*size);
    if (!extent) return std::nullopt;
    // Truncation toward zero matches axVisibleFrame: 10.7 becomes 10 and -3.2 becomes -3.
    return AXRect{{std::trunc(point->x), std::trunc(point->y)},
                  {std::trunc(extent->width), std::trunc(extent->height)}};
}

std::shared_ptr<AxeWindow> AxeWindow::setMinimized(bool minimized) {
    const auto current = copyBoolAttribute(element_, "AXMinimized");
    // An unreadable state counts as not minimized: restoring then does nothing and returns
    // nullptr, while minimizing still writes. A current true with minimized true also returns
    // nullptr.
    if (current ? *current == minimized : !minimized) return nullptr;
    setBoolAttribute("AXMinimized", minimized);
    return shared_from_this();
}
