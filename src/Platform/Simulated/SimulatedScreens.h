#pragma once

#include <memory>

#include "Platform/Screen/Screen.h"
#include "Platform/Simulated/Desktop.h"

namespace Platform::Simulated {

// The desktop's screens; the first is the primary screen, the main one is the first unless
// another is marked "main".
class SimulatedScreens final : public ScreenProvider {
public:
    explicit SimulatedScreens(std::shared_ptr<Desktop> desktop) : desktop_(std::move(desktop)) {}
    std::vector<Screen> screens() override;
    std::optional<Screen> mainScreen() override;

private:
    std::shared_ptr<Desktop> desktop_;
};

}  // namespace Platform::Simulated
