/*
 * Wraps one running application's accessibility element, made from its process identifier, and
 * finds its windows by number or through an application attribute. Each window found holds a
 * shared reference to this application.
 */
#include "Core/Accessibility/AxeApp.h"

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeWindow.h"

std::shared_ptr<AxeApp> AxeApp::make(Platform::RunningApplicationRef app) {
    // The Private tag keeps construction inside this class, so every instance is owned by a
    // shared_ptr, as shared_from_this in the lookups requires.
    return std::make_shared<AxeApp>(Private{}, std::move(app));
}

AxeApp::AxeApp(Private, Platform::RunningApplicationRef app)
    : app_(std::move(app)), element_(Platform::axApplicationElement(app_->processIdentifier())) {}

std::shared_ptr<AxeWindow> AxeApp::windowWithID(std::uint32_t windowNumber) {
    // An unreadable AXWindows list counts as no windows and gives nothing.
    const auto elements = copyElementArrayAttribute(element_, "AXWindows")
                              .value_or(std::vector<Platform::AXElement>());
    for (const auto& window : axeWindowsFromElements(elements, shared_from_this()))
        if (window->windowNumber() == windowNumber) return window;
    return nullptr;
}

std::shared_ptr<AxeWindow> AxeApp::windowForAttribute(const QString& attribute) {
    const auto window = copyElementAttribute(element_, attribute);
    // Both a failed read and an absent value give nothing.
    if (!window || !*window) return nullptr;
    return AxeWindow::make(shared_from_this(), **window);
}
