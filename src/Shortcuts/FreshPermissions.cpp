/*
 * Answers each automation request from a fresh read of the desktop file, wrapped in
 * SimulatedPermissions. On a UsageError it logs the message and asks the provider loaded at the
 * start instead.
 */
#include "Shortcuts/FreshPermissions.h"

#include "Platform/Log/Logger.h"
#include "Platform/Simulated/SimulatedPermissions.h"
#include "Shortcuts/ValueForms.h"

namespace Platform::Shortcuts {

bool FreshPermissions::requestAutomation(const QString& targetBundleIdentifier) {
    try {
        return Simulated::SimulatedPermissions(session_.readAgain())
            .requestAutomation(targetBundleIdentifier);
    } catch (const UsageError& error) {
        Logger("com.wexo.trevalk", "FreshPermissions").error("%s", error.message);
    }
    return loaded_->requestAutomation(targetBundleIdentifier);
}

}  // namespace Platform::Shortcuts
