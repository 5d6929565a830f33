#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeMenuBar.h"

std::shared_ptr<AxeMenuBar> AxeApp::menuBar() {
    // The menu bar owns this application, so the application keeps the menu bar's element and
    // only a weak reference to the wrapper; a wrapper made again from the kept element needs no
    // read.
    if (auto kept = menuBar_.lock()) return kept;
    std::shared_ptr<AxeMenuBar> menuBar;
    if (menuBarElement_) {
        menuBar = std::make_shared<AxeMenuBar>(AxeMenuBar::Private{}, shared_from_this(),
                                               *menuBarElement_);
    } else if (const auto element = copyElementAttribute(element_, "AXMenuBar");
               element && *element) {
        menuBar = AxeMenuBar::make(shared_from_this(), **element);
        if (menuBar) menuBarElement_ = **element;
    }
    menuBar_ = menuBar;
    return menuBar;
}
