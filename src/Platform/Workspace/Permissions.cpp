/*
 * Holds the process-wide automation permissions provider in one function-local static slot, made
 * on first use; the getter and setter only forward to it.
 */
#include "Platform/Workspace/Permissions.h"

#include "Platform/ProviderSlot.h"

namespace Platform {

namespace {

ProviderSlot<AutomationPermissions>& slot() {
    static ProviderSlot<AutomationPermissions> instance("automation permissions");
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
