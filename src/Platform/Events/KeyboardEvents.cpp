/*
 * Keeps the event poster in one function-local ProviderSlot, built on first use, which eventPoster
 * reads and setEventPoster replaces; postEvent posts through it.
 */
#include "Platform/Events/KeyboardEvents.h"

#include "Platform/ProviderSlot.h"

namespace Platform {

namespace {

ProviderSlot<EventPoster>& slot() {
    static ProviderSlot<EventPoster> instance("event poster");
    return instance;
}

}  // namespace

std::shared_ptr<EventPoster> eventPoster() {
    return slot().get();
}

void setEventPoster(std::shared_ptr<EventPoster> provider) {
    slot().set(std::move(provider));
}

}  // namespace Platform
