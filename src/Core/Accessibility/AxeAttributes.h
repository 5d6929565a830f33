#pragma once

#include <QString>
#include <expected>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "Platform/Accessibility/Accessibility.h"

// Typed reads of one attribute of an accessibility element. Each asks the accessibility
// interface once and never retries.
//
// Failures come back as the unexpected side of std::expected, holding the platform status:
// the copy's own status when the copy failed, or AXError::success (code 0) when the copy
// succeeded but the value is absent or of another type. Callers that read best effort use
// value_or() with the empty text, the empty list, false or nothing.

namespace Detail {
template <class T, class Variant>
struct IsAlternative;
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::disjunction<std::is_same<T, Ts>...> {};
}  // namespace Detail

// One of the kinds an attribute value can hold (text, Boolean, integer, element list, ...).
template <class T>
concept AXValueKind = Detail::IsAlternative<T, Platform::AXValue>::value;

// The attribute's value as T. With T = Platform::AXValue, any present value is accepted.
template <class T>
requires AXValueKind<T> || std::is_same_v<T, Platform::AXValue> std::expected<T, Platform::AXError>
copyAttributeValue(const Platform::AXElement& element, const QString& attribute) {
    Platform::AXValue value;
    const auto status = Platform::axCopyAttributeValue(element, attribute, value);
    if (status != Platform::AXError::success) return std::unexpected(status);
    if constexpr (std::is_same_v<T, Platform::AXValue>) {
        if (std::holds_alternative<std::monostate>(value))
            return std::unexpected(Platform::AXError::success);
        return value;
    } else {
        if (auto* typed = std::get_if<T>(&value)) return std::move(*typed);
        return std::unexpected(Platform::AXError::success);
    }
}

std::expected<std::vector<Platform::AXElement>, Platform::AXError> copyElementArrayAttribute(
    const Platform::AXElement& element, const QString& attribute);

std::expected<QString, Platform::AXError> copyStringAttribute(const Platform::AXElement& element,
                                                              const QString& attribute);

std::expected<bool, Platform::AXError> copyBoolAttribute(const Platform::AXElement& element,
                                                         const QString& attribute);

// An absent value gives nothing (no failure); a value of another type fails with code 0.
std::expected<std::optional<Platform::AXElement>, Platform::AXError> copyElementAttribute(
    const Platform::AXElement& element, const QString& attribute);

// Role "AXMenu", "AXMenuBarItem" or "AXMenuItem" (an unreadable role counts as empty text).
bool isMenuElement(const Platform::AXElement& element);

// A menu-bar item or menu item that opens a sub-menu: its only child is that sub-menu.
bool isSubMenuElement(const Platform::AXElement& element);
