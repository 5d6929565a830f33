#pragma once

#include <cstddef>

namespace Platform {

// Room for the crash handler when a thread's own stack has overflowed.
inline constexpr std::size_t alternateSignalStackSize = 64 * 1024;

// Gives the calling thread an alternate signal stack of its own, kept until the thread ends.
// Signal stacks belong to one thread each, so every thread the program starts calls this
// first; without one, a stack overflow leaves the crash handler no stack and no crash file.
// Later calls on the same thread, or a thread that already has one, change nothing.
void useAlternateSignalStack();

}  // namespace Platform
