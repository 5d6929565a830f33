/*
 * Gives each calling thread an alternate signal stack at most once, through a thread-local object
 * whose constructor installs it and whose destructor disables it at thread exit.
 */
#include "Platform/Threads/AlternateSignalStack.h"

#include <signal.h>

#include <memory>

namespace Platform {

namespace {

class ThreadSignalStack {
public:
    ThreadSignalStack() {
        stack_t current{};
        // A stack already set up for this thread is left as it is, and this object then owns no
        // memory.
        if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
        memory_ = std::make_unique<char[]>(alternateSignalStackSize);
        stack_t stack{};
        stack.ss_sp = memory_.get();
        stack.ss_size = alternateSignalStackSize;
        // If installing fails the memory is freed, so the destructor has nothing to disable.
        if (::sigaltstack(&stack, nullptr) != 0) memory_.reset();
    }
    ~ThreadSignalStack() {
        if (!memory_) return;
        // The memory goes with the thread: the thread must not use it any more.
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

private:
    std::unique_ptr<char[]> memory_;
};

}  // namespace

void useAlternateSignalStack() {
    // Constructed on the first call in each thread; later calls on that thread do nothing.
    thread_local ThreadSignalStack stack;
}

}  // namespace Platform
