#pragma once

#include <memory>

#include "Platform/Workspace/Permissions.h"
#include "Shortcuts/DesktopSession.h"

namespace Platform::Shortcuts {

// Automation consent as the desktop file holds it now. A program that loaded the desktop once
// and keeps running (the application) would otherwise answer from a stale copy: each request
// reads the last saved file again, without waiting on a run in flight, so a change that a run
// saved since shows. When the file cannot be read, the desktop loaded at the start answers.
class FreshPermissions final : public AutomationPermissions {
public:
    FreshPermissions(const DesktopSession& session, std::shared_ptr<AutomationPermissions> loaded)
        : session_(session), loaded_(std::move(loaded)) {}
    bool requestAutomation(const QString& targetBundleIdentifier) override;

private:
    const DesktopSession& session_;
    std::shared_ptr<AutomationPermissions> loaded_;
};

}  // namespace Platform::Shortcuts
