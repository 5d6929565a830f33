/*
 * Keeps the current Workspace provider in one function-local static slot made on first use;
 * workspace() and setWorkspace() forward to it.
 */
#include "Platform/Workspace/Workspace.h"

#include "Platform/ProviderSlot.h"

namespace Platform {

namespace {

ProviderSlot<Workspace>& slot() {
    static ProviderSlot<Workspace> instance("workspace");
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
