#pragma once

#include <sys/types.h>
#include <QString>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

enum class ActivationPolicy { regular, accessory, prohibited };

// A running application as the workspace reports it. Reads are live: they reflect the
// application's current state, not a copy made when the object was handed out.
class RunningApplication {
public:
    virtual ~RunningApplication() = default;
    virtual pid_t processIdentifier() const = 0;
    virtual std::optional<QString> bundleIdentifier() const = 0;
    virtual std::optional<QString> localizedName() const = 0;
    virtual ActivationPolicy activationPolicy() const = 0;
    virtual bool isFinishedLaunching() const = 0;
    // Brings the application to the front; false when it could not be activated.
    virtual bool activate() = 0;
};
using RunningApplicationRef = std::shared_ptr<RunningApplication>;

// The workspace: running applications, the frontmost one, and opening applications.
class Workspace {
public:
    virtual ~Workspace() = default;
    // In the workspace's order.
    virtual std::vector<RunningApplicationRef> runningApplications() = 0;
    virtual RunningApplicationRef frontmostApplication() = 0;
    // The location of an application bundle by its bundle identifier.
    virtual std::optional<QString> urlForApplication(const QString& bundleIdentifier) = 0;
    // Opens (launching when needed) the application at a location; the error text on failure.
    virtual std::expected<RunningApplicationRef, QString> openApplication(const QString& url) = 0;
    // The folder that stands for "/" when looking for installed applications ("/" on a real
    // system); "/Applications" and "/System/Applications" are looked up under it.
    virtual QString applicationsRoot() = 0;
};

std::shared_ptr<Workspace> workspace();
void setWorkspace(std::shared_ptr<Workspace> workspace);

}  // namespace Platform
