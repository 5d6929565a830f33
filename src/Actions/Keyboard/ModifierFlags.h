#pragma once

#include "Platform/Events/KeyboardEvents.h"

// The flags of a keyboard event for the modifier switches that are on: command, control,
// fn (the secondary-function mask), option and shift. No switch on gives no flag.
Platform::EventFlags modifierFlags(bool command, bool control, bool fn, bool option, bool shift);
