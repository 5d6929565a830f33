#include "Core/Accessibility/AxeMenuBarFactory.h"

// Stand-in until the menu-bar wrapper lands: its developer replaces this definition with one
// that builds the wrapper. Until then no application offers a menu bar.
std::shared_ptr<AxeMenuBar> makeAxeMenuBar(AxeApp&, const Platform::AXElement&) {
    return nullptr;
}
