#include "Platform/Update/UpdateUserDriver.h"

#include <mutex>

#include "Platform/Update/FeedText.h"
#include "Platform/Update/UpdaterLog.h"

namespace Platform {

namespace {
std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<UpdateUserDriver>& current() {
    static std::shared_ptr<UpdateUserDriver> driver;
    return driver;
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
    std::lock_guard guard(currentMutex());
    if (!current()) current() = std::make_shared<LoggingUpdateUserDriver>();
    return current();
}

void setStandardUpdateUserDriver(std::shared_ptr<UpdateUserDriver> driver) {
    std::lock_guard guard(currentMutex());
    current() = std::move(driver);
}

}  // namespace Platform
