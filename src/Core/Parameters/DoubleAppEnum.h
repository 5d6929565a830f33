#pragma once

#include "Platform/Intents/AppEnum.h"

// An app enumeration whose raw values are numbers in text form. A type conforms by
//   template <> inline constexpr bool conformsToDoubleAppEnum<E> = true;
template <class E>
inline constexpr bool conformsToDoubleAppEnum = false;

template <class E>
concept DoubleAppEnum = Platform::AppEnum<E> && conformsToDoubleAppEnum<E>;

// The raw value read as a decimal number; 0 when it does not read as one.
template <DoubleAppEnum E>
double doubleValue(E value) {
    bool ok = false;
    const double number = Platform::rawValue(value).toDouble(&ok);
    return ok ? number : 0;
}
