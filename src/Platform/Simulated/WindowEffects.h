#pragma once

#include "Platform/Simulated/DesktopState.h"

// What happens to windows and applications when they are pressed, set, raised or activated.
namespace Platform::Simulated {

void setMinimized(DesktopState& state, NodeId window, bool minimized);
// Zooms the window to the main screen's usable area, or back to its frame before the zoom.
void toggleZoom(DesktopState& state, NodeId window);
void closeWindow(DesktopState& state, NodeId window);
NodeId newWindow(DesktopState& state, int app, NodeId nextTo);
// Puts the window first among its application's windows and makes it main and focused.
void raiseWindow(DesktopState& state, NodeId window);
// Runs a press effect ("closeWindow", ...) on a window of the application.
void runPressEffect(DesktopState& state, const QString& effect, int app, NodeId window);

// Brings a running application to the front (journals "activate"); false when it can't be.
bool activate(DesktopState& state, int app);

// The main screen's usable area in accessibility coordinates (top-left origin, measured from
// the primary screen's height); nothing without screens or when its top is past the range of
// a double.
std::optional<AXRect> usableAreaInAccessibilityCoordinates(const DesktopState& state);

}  // namespace Platform::Simulated
