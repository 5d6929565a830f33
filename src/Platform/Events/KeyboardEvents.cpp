#include "Platform/Events/KeyboardEvents.h"

#include "Platform/ProviderSlot.h"
#include "Platform/Simulated/Providers.h"

namespace Platform {

namespace {

ProviderSlot<EventPoster>& slot() {
    static ProviderSlot<EventPoster> instance(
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
