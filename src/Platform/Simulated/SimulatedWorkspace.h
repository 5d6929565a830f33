#pragma once

#include <memory>

#include "Platform/Simulated/Desktop.h"
#include "Platform/Workspace/Workspace.h"

namespace Platform::Simulated {

// One application of a simulated desktop; every read asks the desktop afresh.
class SimulatedRunningApplication final : public RunningApplication {
public:
    SimulatedRunningApplication(std::shared_ptr<Desktop> desktop, int app)
        : desktop_(std::move(desktop)), app_(app) {}

    pid_t processIdentifier() const override;
    std::optional<QString> bundleIdentifier() const override;
    std::optional<QString> localizedName() const override;
    ActivationPolicy activationPolicy() const override;
    bool isFinishedLaunching() const override;
    bool activate() override;

private:
    std::shared_ptr<Desktop> desktop_;
    int app_;
};

// The workspace of a simulated desktop: running applications in the file's order, opening
// applications by the location of their bundle under the applications root.
class SimulatedWorkspace final : public Workspace {
public:
    explicit SimulatedWorkspace(std::shared_ptr<Desktop> desktop) : desktop_(std::move(desktop)) {}

    std::vector<RunningApplicationRef> runningApplications() override;
    RunningApplicationRef frontmostApplication() override;
    std::optional<QString> urlForApplication(const QString& bundleIdentifier) override;
    std::expected<RunningApplicationRef, QString> openApplication(const QString& url) override;
    QString applicationsRoot() override;

private:
    RunningApplicationRef wrap(int app) const;
    std::shared_ptr<Desktop> desktop_;
};

}  // namespace Platform::Simulated
