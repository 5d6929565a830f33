/*
 * Builds and shares the index behind the target pickers. A manager constructed without a list
 * scans the installed applications once and keeps them. Running applications are read from the
 * workspace again on every call. One manager sits behind an atomic shared pointer: shared() hands
 * out a reference and resetShared() may swap in another, while a reader keeps alive the manager it
 * already loaded. appSections() assembles the requested sections in a fixed order from the static
 * targets, the stored installed list and a fresh running list.
 */
#include "Core/Entities/InteractionTargetManager.h"

#include <atomic>

#include "Core/Entities/InstalledApplications.h"
#include "Core/Entities/InteractionTargetOrder.h"

namespace {

// The static is initialised on the first call, which the language makes thread-safe, so the first
// caller of shared() pays for the scan.
std::atomic<std::shared_ptr<const InteractionTargetManager>>& sharedInstance() {
    static std::atomic<std::shared_ptr<const InteractionTargetManager>> instance{
        std::make_shared<const InteractionTargetManager>()};
    return instance;
}

}  // namespace

std::shared_ptr<const InteractionTargetManager> InteractionTargetManager::shared() {
    return sharedInstance().load();
}

void InteractionTargetManager::resetShared(
    std::shared_ptr<const InteractionTargetManager> manager) {
    // A null argument is replaced by a newly constructed manager, which scans the applications
    // root again, so the stored pointer is never null.
    sharedInstance().store(manager ? std::move(manager)
                                   : std::make_shared<const InteractionTargetManager>());
}

InteractionTargetManager::InteractionTargetManager()
    : installedApps_(scanInstalledApplications(Platform::workspace()->applicationsRoot())) {}

InteractionTargetManager::InteractionTargetManager(std::vector<InteractionTarget> installedApps)
    : installedApps_(std::move(installedApps)) {}

std::vector<InteractionTargetManager::AppSection> InteractionTargetManager::appSections(
    SectionGroups groups) const {
    std::vector<AppSection> sections;
    // The Dynamic section is created only when one of its two groups is asked for, so it is never
    // empty; the other two sections are added whenever requested, even with no items.
    if (groups.systemWide || groups.frontmost) {
        AppSection dynamic{"Dynamic", {}};
        if (groups.systemWide) dynamic.items.push_back(InteractionTarget::systemWide());
        if (groups.frontmost) dynamic.items.push_back(InteractionTarget::focussed());
        sections.push_back(std::move(dynamic));
    }
    if (groups.running) sections.push_back({"Running apps", runningApplicationTargets()});
    if (groups.installed) sections.push_back({"Installed apps", installedApps_});
    return sections;
}

std::vector<InteractionTarget> InteractionTargetManager::runningApplicationTargets() {
    std::vector<Platform::RunningApplicationRef> applications;
    for (auto& application : Platform::workspace()->runningApplications())
        if (application->activationPolicy() == Platform::ActivationPolicy::regular)
            applications.push_back(std::move(application));
    // Sorting comes before conversion, so applications that yield no target drop out without
    // disturbing the order; an application without a localized name sorts under the empty key,
    // ahead of all others.
    sortByTargetName(applications, [](const Platform::RunningApplicationRef& application) {
        return application->localizedName().value_or(QString());
    });

    std::vector<InteractionTarget> targets;
    for (const auto& application : applications)
        if (auto target = InteractionTarget::fromRunningApplication(*application))
            targets.push_back(std::move(*target));
    return targets;
}
