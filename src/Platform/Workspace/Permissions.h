#pragma once

#include <QString>
#include <memory>

namespace Platform {

// The user's consent for this program to send Apple events (automation) to another
// application. Accessibility trust is asked of the accessibility provider.
class AutomationPermissions {
public:
    virtual ~AutomationPermissions() = default;
    // Whether events to the application may be sent. When the user has not decided yet, asks
    // (the answer is remembered) and returns the answer.
    virtual bool requestAutomation(const QString& targetBundleIdentifier) = 0;
};

std::shared_ptr<AutomationPermissions> automationPermissions();
void setAutomationPermissions(std::shared_ptr<AutomationPermissions> permissions);

}  // namespace Platform
