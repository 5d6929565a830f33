#pragma once

#include <memory>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Simulated/Desktop.h"

namespace Platform::Simulated {

// The accessibility interface over a simulated desktop: counts every call, answers apiDisabled
// without the Accessibility permission and invalidUIElement for elements that are gone or
// belong to applications that are not running.
class SimulatedAccessibility final : public AccessibilityProvider {
public:
    explicit SimulatedAccessibility(std::shared_ptr<Desktop> desktop)
        : desktop_(std::move(desktop)) {}

    AXElement applicationElement(pid_t pid) override;
    AXElement systemWideElement() override;
    AXError copyAttributeValue(const AXElement& element, const QString& attribute,
                               AXValue& value) override;
    AXError setAttributeValue(const AXElement& element, const QString& attribute,
                              const AXValue& value) override;
    AXError performAction(const AXElement& element, const QString& action) override;
    AXError windowNumber(const AXElement& element, std::uint32_t& number) override;
    bool isProcessTrusted() override;

private:
    std::shared_ptr<Desktop> desktop_;
};

}  // namespace Platform::Simulated
