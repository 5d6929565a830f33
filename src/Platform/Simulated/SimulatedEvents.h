#pragma once

#include <memory>

#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Simulated/Desktop.h"

namespace Platform::Simulated {

// Posts keyboard events to the desktop: every event is journaled; key presses reach the
// frontmost application (see KeyboardDelivery.h).
class SimulatedEvents final : public EventPoster {
public:
    explicit SimulatedEvents(std::shared_ptr<Desktop> desktop) : desktop_(std::move(desktop)) {}
    void post(const KeyboardEvent& event) override;

private:
    std::shared_ptr<Desktop> desktop_;
};

}  // namespace Platform::Simulated
