#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeMenuBarFactory.h"

std::shared_ptr<AxeMenuBar> AxeApp::menuBar() {
    if (menuBar_) return menuBar_;
    const auto menuBar = copyElementAttribute(element_, "AXMenuBar");
    if (!menuBar || !*menuBar) return nullptr;
    menuBar_ = makeAxeMenuBar(*this, **menuBar);
    return menuBar_;
}
