#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

// The US keyboard layout: which virtual key (and Shift) types a character, and what a key types.
namespace Platform {

struct KeyStroke {
    std::uint16_t keyCode = 0;
    bool shift = false;
    bool operator==(const KeyStroke&) const = default;
};

// The key that types the character; nothing when no key of the layout types it.
std::optional<KeyStroke> keyForCharacter(QChar character);

// The text a key types with or without Shift (Caps Lock shifts letters only); nothing for keys
// that type no character. Return types a line feed, Tab a tab.
std::optional<QString> textForKey(std::uint16_t keyCode, bool shift, bool capsLock = false);

inline constexpr std::uint16_t backspaceKeyCode = 51;

}  // namespace Platform
