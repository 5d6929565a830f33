#pragma once

#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Simulated/DesktopState.h"

namespace Platform::Simulated {

// Delivers a key press to the frontmost application: a key combination that matches an
// enabled menu item's shortcut presses that item; otherwise, unless Command, Control or
// Option is held, the text the key types (US layout, or the text the event carries) goes into
// the focused text element of the focused window ("typed" in the journal). Return types a line
// feed, Tab a tab, Backspace deletes the last character. Nothing is delivered without the
// Accessibility permission, as the platform drops events from untrusted processes.
void deliverKeyDown(DesktopState& state, const KeyboardEvent& event);

}  // namespace Platform::Simulated
