/*
 * Holds the process-wide screen provider in a lazily built static slot with no fallback, so
 * reading it before setScreenProvider ends the process.
 */
#include "Platform/Screen/Screen.h"

#include "Platform/ProviderSlot.h"

namespace Platform {

namespace {

ProviderSlot<ScreenProvider>& slot() {
    static ProviderSlot<ScreenProvider> instance("screen provider");
    return instance;
}

}  // namespace

std::shared_ptr<ScreenProvider> screenProvider() {
    return slot().get();
}

void setScreenProvider(std::shared_ptr<ScreenProvider> provider) {
    slot().set(std::move(provider));
}

}  // namespace Platform
