#pragma once

// The installed accessibility with some answers replaced, for trees and timings that the
// simulated desktop does not build: every attribute read goes to the hook first, and a status
// it gives stands for the real answer (with the value it wrote).

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Accessibility/Accessibility.h"

namespace TestSupport {

class TamperedAccessibility : public Platform::AccessibilityProvider {
public:
    using Hook = std::function<std::optional<Platform::AXError>(
        const Platform::AXElement&, const QString&, Platform::AXValue&)>;
    TamperedAccessibility(std::shared_ptr<Platform::AccessibilityProvider> inner, Hook hook)
        : inner_(std::move(inner)), hook_(std::move(hook)) {}

    Platform::AXElement applicationElement(pid_t pid) override {
        return inner_->applicationElement(pid);
    }
    Platform::AXElement systemWideElement() override { return inner_->systemWideElement(); }
    Platform::AXError copyAttributeValue(const Platform::AXElement& e, const QString& a,
                                         Platform::AXValue& v) override {
        if (auto status = hook_(e, a, v)) return *status;
        return inner_->copyAttributeValue(e, a, v);
    }
    Platform::AXError setAttributeValue(const Platform::AXElement& e, const QString& a,
                                        const Platform::AXValue& v) override {
        return inner_->setAttributeValue(e, a, v);
    }
    Platform::AXError performAction(const Platform::AXElement& e, const QString& a) override {
        return inner_->performAction(e, a);
    }
    Platform::AXError windowNumber(const Platform::AXElement& e, std::uint32_t& n) override {
        return inner_->windowNumber(e, n);
    }
    bool isProcessTrusted() override { return inner_->isProcessTrusted(); }

private:
    std::shared_ptr<Platform::AccessibilityProvider> inner_;
    Hook hook_;
};

}  // namespace TestSupport
