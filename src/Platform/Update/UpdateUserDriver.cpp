/*
 * Keeps the process-wide update user driver in a slot made on first use, whose fallback is one
 * shared logging driver, and implements that driver by writing each outcome to the updater log.
 */
#include "Platform/Update/UpdateUserDriver.h"

#include "Platform/ProviderSlot.h"
#include "Platform/Update/FeedText.h"
#include "Platform/Update/UpdaterLog.h"

namespace Platform {

namespace {
ProviderSlot<UpdateUserDriver>& slot() {
    // The fallback factory hands out the same logging driver on every call, made the first time it
    // runs.
    static ProviderSlot<UpdateUserDriver> instance([] -> std::shared_ptr<UpdateUserDriver> {
        static const auto logging = std::make_shared<LoggingUpdateUserDriver>();
        return logging;
    });
    return instance;
}
}  // namespace

void LoggingUpdateUserDriver::showUpdateFound(const AppcastItem& item, bool) {
    updaterLog().info("Update available: %s (%s)", shortened(item.displayVersion()),
                      shortened(item.downloadPage().toDisplayString()));
}

void LoggingUpdateUserDriver::showUpdateNotFound() {
    updaterLog().info("No update available");
}

void LoggingUpdateUserDriver::showUpdaterError(const QString& message) {
    updaterLog().error("%s", message);
}

std::shared_ptr<UpdateUserDriver> standardUpdateUserDriver() {
    return slot().get();
}

void setStandardUpdateUserDriver(std::shared_ptr<UpdateUserDriver> driver) {
    slot().set(std::move(driver));
}

}  // namespace Platform
