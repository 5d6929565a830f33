#include "Platform/Workspace/Workspace.h"

#include "Platform/Simulated/ProviderSlot.h"
#include "Platform/Simulated/Providers.h"

namespace Platform {

namespace {

Simulated::ProviderSlot<Workspace>& slot() {
    static Simulated::ProviderSlot<Workspace> instance(
        [] { return Simulated::emptyDesktopProviders().workspace; });
    return instance;
}

}  // namespace

std::shared_ptr<Workspace> workspace() {
    return slot().get();
}

void setWorkspace(std::shared_ptr<Workspace> provider) {
    slot().set(std::move(provider));
}

}  // namespace Platform
