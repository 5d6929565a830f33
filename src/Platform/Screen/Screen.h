#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace Platform {

// A rectangle in screen coordinates: origin at the bottom-left corner of the primary screen,
// y upwards.
struct ScreenRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct Screen {
    ScreenRect frame;
    // The usable area, without menu bar and dock.
    ScreenRect visibleFrame;
    bool operator==(const Screen&) const = default;
};

class ScreenProvider {
public:
    virtual ~ScreenProvider() = default;
    // The first is the primary screen (the one whose bottom-left corner is the origin).
    virtual std::vector<Screen> screens() = 0;
    // The screen that holds the active window; nothing when there is no screen.
    virtual std::optional<Screen> mainScreen() = 0;
};

std::shared_ptr<ScreenProvider> screenProvider();
void setScreenProvider(std::shared_ptr<ScreenProvider> provider);

}  // namespace Platform
