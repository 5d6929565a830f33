#pragma once

#include <QString>
#include <memory>

#include "Platform/Update/Appcast.h"

namespace Platform {

// What the user sees of update checks. The updater calls it on its own thread.
class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;

    // A newer release: after any check.
    virtual void showUpdateFound(const AppcastItem& item, bool userInitiated) = 0;
    // After a check the user asked for only.
    virtual void showUpdateNotFound() = 0;
    virtual void showUpdaterError(const QString& message) = 0;
};

// Without a window system: writes what it would show to the log.
class LoggingUpdateUserDriver : public UpdateUserDriver {
public:
    void showUpdateFound(const AppcastItem& item, bool userInitiated) override;
    void showUpdateNotFound() override;
    void showUpdaterError(const QString& message) override;
};

// The user interface updaters use unless they were given one: the logging one until a program
// with windows installs its dialog.
std::shared_ptr<UpdateUserDriver> standardUpdateUserDriver();
void setStandardUpdateUserDriver(std::shared_ptr<UpdateUserDriver> driver);

}  // namespace Platform
