#include "Platform/Workspace/Permissions.h"

#include "Platform/Simulated/ProviderSlot.h"
#include "Platform/Simulated/Providers.h"

namespace Platform {

namespace {

Simulated::ProviderSlot<AutomationPermissions>& slot() {
    static Simulated::ProviderSlot<AutomationPermissions> instance(
        [] { return Simulated::emptyDesktopProviders().permissions; });
    return instance;
}

}  // namespace

std::shared_ptr<AutomationPermissions> automationPermissions() {
    return slot().get();
}

void setAutomationPermissions(std::shared_ptr<AutomationPermissions> provider) {
    slot().set(std::move(provider));
}

}  // namespace Platform
