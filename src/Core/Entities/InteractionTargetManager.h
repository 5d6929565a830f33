#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "Core/Entities/InteractionTarget.h"

// The index behind the target pickers: the installed applications, scanned once when the
// shared instance is made, and the sections "Dynamic", "Running apps" and "Installed apps".
class InteractionTargetManager {
public:
    struct AppSection {
        QString label;
        std::vector<InteractionTarget> items;
    };

    // Made on first use, scanning the workspace's installed applications; thread-safe.
    static std::shared_ptr<const InteractionTargetManager> shared();
    // For tests only: replaces the shared instance, or with nullptr rescans the installed
    // applications of the workspace in use now. The program itself never rescans.
    static void resetShared(std::shared_ptr<const InteractionTargetManager> manager = nullptr);

    // Scans the installed applications under the workspace's applications root.
    InteractionTargetManager();
    explicit InteractionTargetManager(std::vector<InteractionTarget> installedApps);

    const std::vector<InteractionTarget>& installedApps() const { return installedApps_; }

    // The groups of targets a picker offers.
    struct SectionGroups {
        bool systemWide = false;  // ".systemwide" in "Dynamic"
        bool frontmost = false;   // ".focussed" in "Dynamic"
        bool running = false;     // "Running apps"
        bool installed = false;   // "Installed apps"
    };

    // The sections for the given groups, in the order Dynamic, Running apps, Installed apps;
    // a section is present even when empty.
    std::vector<AppSection> appSections(SectionGroups groups) const;

    // The running applications that appear in the Dock, sorted by name; read afresh each call.
    static std::vector<InteractionTarget> runningApplicationTargets();

private:
    std::vector<InteractionTarget> installedApps_;
};
