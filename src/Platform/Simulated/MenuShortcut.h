#pragma once

#include <QString>
#include <expected>

#include "Platform/Simulated/DesktopState.h"

namespace Platform::Simulated {

// Parses a menu item's key equivalent: modifiers ("cmd", "shift", "opt", "ctrl") and one key
// (a character of the US layout or a named key such as "return" or "f5"), joined by "+".
std::expected<Shortcut, QString> parseShortcut(const QString& text);

// The menu-item modifier bits (Shift 1, Option 2, Control 4, no Command 8) of a shortcut.
std::int64_t menuModifierBits(const Shortcut& shortcut);

// The event flags that decide whether a posted key matches a shortcut.
inline constexpr EventFlags shortcutModifierMask =
    EventFlag::command | EventFlag::shift | EventFlag::option | EventFlag::control;

}  // namespace Platform::Simulated
