#pragma once

#include <memory>

#include "Platform/Simulated/Desktop.h"
#include "Platform/Workspace/Permissions.h"

namespace Platform::Simulated {

// Automation consent from the desktop's "permissions.automation": "granted" and "denied"
// answer as they say; "ask-allow" and "ask-deny" answer the first request so and are then
// stored as "granted" or "denied".
class SimulatedPermissions final : public AutomationPermissions {
public:
    explicit SimulatedPermissions(std::shared_ptr<Desktop> desktop)
        : desktop_(std::move(desktop)) {}
    bool requestAutomation(const QString& targetBundleIdentifier) override;

private:
    std::shared_ptr<Desktop> desktop_;
};

}  // namespace Platform::Simulated
