/*
 * Forwards to AxeMenuBar::make, which rejects elements that aren't a menu bar.
 */
#include "Core/Accessibility/AxeMenuBarFactory.h"

#include "Core/Accessibility/AxeMenuBar.h"

std::shared_ptr<AxeMenuBar> makeAxeMenuBar(AxeApp& app, const Platform::AXElement& element) {
    return AxeMenuBar::make(app, element);
}
