/*
 * Keeps one process-wide capture function behind a mutex and forwards each error to it.
 */
#include "Platform/Log/ErrorCapture.h"

#include <mutex>

namespace Platform {

namespace {
struct Slot {
    std::mutex mutex;
    std::function<void(const CapturedError&)> capture;
};
Slot& slot() {
    static Slot instance;
    return instance;
}
}  // namespace

void captureError(const CapturedError& error) {
    std::function<void(const CapturedError&)> capture;
    {
        std::lock_guard lock(slot().mutex);
        // Copies the function under the lock and calls it only after unlocking, so a capture can
        // call back in without deadlocking, and a concurrent replacement can't destroy it
        // mid-call.
        capture = slot().capture;
    }
    if (capture) capture(error);
}

void setErrorCapture(std::function<void(const CapturedError&)> capture) {
    std::lock_guard lock(slot().mutex);
    slot().capture = std::move(capture);
}

}  // namespace Platform
