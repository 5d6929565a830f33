#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace Platform {

using EventFlags = std::uint64_t;

namespace EventFlag {
inline constexpr EventFlags capsLock = 0x10000;
inline constexpr EventFlags shift = 0x20000;
inline constexpr EventFlags control = 0x40000;
inline constexpr EventFlags option = 0x80000;
inline constexpr EventFlags command = 0x100000;
inline constexpr EventFlags numericPad = 0x200000;
inline constexpr EventFlags help = 0x400000;
inline constexpr EventFlags function = 0x800000;
}  // namespace EventFlag

// A keyboard event: a virtual key code, down or up, its flags and, optionally, the text it
// carries (for characters no key of the layout types).
struct KeyboardEvent {
    std::uint16_t keyCode = 0;
    bool keyDown = true;
    EventFlags flags = 0;
    QString text;
    bool operator==(const KeyboardEvent&) const = default;
};

class EventPoster {
public:
    virtual ~EventPoster() = default;
    // Delivers the event to the system's event stream (the frontmost application).
    virtual void post(const KeyboardEvent& event) = 0;
};

std::shared_ptr<EventPoster> eventPoster();
void setEventPoster(std::shared_ptr<EventPoster> poster);

inline KeyboardEvent createKeyboardEvent(std::uint16_t keyCode, bool keyDown) {
    return KeyboardEvent{keyCode, keyDown, 0, {}};
}
inline void setEventFlags(KeyboardEvent& event, EventFlags flags) {
    event.flags = flags;
}
inline void postEvent(const KeyboardEvent& event) {
    eventPoster()->post(event);
}

}  // namespace Platform
