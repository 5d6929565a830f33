#include "Actions/Keyboard/ModifierFlags.h"

// Starts from an empty mask and ORs in one event flag for each switch that is on. The arguments
// come in the order command, control, fn, option, shift.
Platform::EventFlags modifierFlags(bool command, bool control, bool fn, bool option, bool shift) {
    namespace Flag = Platform::EventFlag;
    Platform::EventFlags flags = 0;
    if (command) flags |= Flag::command;
    if (control) flags |= Flag::control;
    if (fn) flags |= Flag::function;
    if (option) flags |= Flag::option;
    if (shift) flags |= Flag::shift;
    return flags;
}
