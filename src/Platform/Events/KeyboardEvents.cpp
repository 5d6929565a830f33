#include "Platform/Events/KeyboardEvents.h"

#include "Platform/Simulated/ProviderSlot.h"
#include "Platform/Simulated/Providers.h"

namespace Platform {

namespace {

Simulated::ProviderSlot<EventPoster>& slot() {
    static Simulated::ProviderSlot<EventPoster> instance(
        [] { return Simulated::emptyDesktopProviders().events; });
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
