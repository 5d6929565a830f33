/*
 * Implements the typed attribute reads; three of them only delegate to copyAttributeValue, and the
 * role and child reads classify menu elements.
 */
#include "Core/Accessibility/AxeAttributes.h"

using Platform::AXElement;
using Platform::AXError;

std::expected<std::vector<AXElement>, AXError> copyElementArrayAttribute(const AXElement& element,
                                                                         const QString& attribute) {
    return copyAttributeValue<std::vector<AXElement>>(element, attribute);
}

std::expected<QString, AXError> copyStringAttribute(const AXElement& element,
                                                    const QString& attribute) {
    return copyAttributeValue<QString>(element, attribute);
}

std::expected<bool, AXError> copyBoolAttribute(const AXElement& element, const QString& attribute) {
    return copyAttributeValue<bool>(element, attribute);
}

std::expected<std::optional<AXElement>, AXError> copyElementAttribute(const AXElement& element,
                                                                      const QString& attribute) {
    Platform::AXValue value;
    const auto status = Platform::axCopyAttributeValue(element, attribute, value);
    if (status != AXError::success) return std::unexpected(status);
    // An empty value is a success holding nothing, unlike copyAttributeValue, which fails on it.
    if (std::holds_alternative<std::monostate>(value)) return std::optional<AXElement>();
    if (auto* found = std::get_if<AXElement>(&value)) return std::optional<AXElement>(*found);
    // A present value that is not an element fails with status code 0.
    return std::unexpected(AXError::success);
}

bool isMenuElement(const AXElement& element) {
    // An unreadable role counts as empty text, which matches none of the three roles.
    const auto role = copyStringAttribute(element, "AXRole").value_or(QString());
    return role == "AXMenu" || role == "AXMenuBarItem" || role == "AXMenuItem";
}

bool isSubMenuElement(const AXElement& element) {
    const auto role = copyStringAttribute(element, "AXRole").value_or(QString());
    // The role is checked first, so the child list is read only for the two item roles.
    if (role != "AXMenuBarItem" && role != "AXMenuItem") return false;
    // Exactly one child is required: none or two or more give false, and an unreadable child list
    // counts as none.
    const auto children = copyAttributeValue<std::vector<AXElement>>(element, "AXChildren")
                              .value_or(std::vector<AXElement>());
    return children.size() == 1;
}
