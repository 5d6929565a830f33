/*
 * Keeps the accessibility provider in one process-wide slot and forwards each ax call to whichever
 * provider is installed at the moment of the call. A provider set by a test therefore takes effect
 * for every call that follows. The value helpers only inspect the AXValue variant and need no
 * provider.
 */
#include "Platform/Accessibility/Accessibility.h"

#include "Platform/ProviderSlot.h"

namespace Platform {

namespace {

ProviderSlot<AccessibilityProvider>& slot() {
    static ProviderSlot<AccessibilityProvider> instance("accessibility provider");
    return instance;
}

}  // namespace

std::shared_ptr<AccessibilityProvider> accessibilityProvider() {
    return slot().get();
}

void setAccessibilityProvider(std::shared_ptr<AccessibilityProvider> provider) {
    slot().set(std::move(provider));
}

AXElement axApplicationElement(pid_t pid) {
    // The provider is fetched anew on each call rather than held, so a replacement applies at
    // once.
    return accessibilityProvider()->applicationElement(pid);
}

AXError axCopyAttributeValue(const AXElement& element, const QString& attribute, AXValue& value) {
    return accessibilityProvider()->copyAttributeValue(element, attribute, value);
}

AXError axSetAttributeValue(const AXElement& element, const QString& attribute,
                            const AXValue& value) {
    return accessibilityProvider()->setAttributeValue(element, attribute, value);
}

AXError axPerformAction(const AXElement& element, const QString& action) {
    return accessibilityProvider()->performAction(element, action);
}

AXError axGetWindow(const AXElement& element, std::uint32_t& number) {
    return accessibilityProvider()->windowNumber(element, number);
}

bool axIsProcessTrusted() {
    return accessibilityProvider()->isProcessTrusted();
}

std::optional<AXPoint> axValueGetPoint(const AXValue& value) {
    // Only a value that holds an AXPoint gives a point; a size, a rect or no value gives nothing,
    // with no conversion between kinds.
    if (const auto* point = std::get_if<AXPoint>(&value)) return *point;
    return std::nullopt;
}

std::optional<AXSize> axValueGetSize(const AXValue& value) {
    if (const auto* size = std::get_if<AXSize>(&value)) return *size;
    return std::nullopt;
}

// True for exactly the three geometry kinds; text, numbers, Booleans, elements and monostate give
// false.
bool axValueIsGeometry(const AXValue& value) {
    return std::holds_alternative<AXPoint>(value) || std::holds_alternative<AXSize>(value) ||
           std::holds_alternative<AXRect>(value);
}

bool axValueIsElement(const AXValue& value) {
    return std::holds_alternative<AXElement>(value);
}

}  // namespace Platform
