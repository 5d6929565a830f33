/*
 * Defines Get App and runs it. perform launches and activates the chosen target, wraps it in an
 * AxeApp and returns a RunningAppEntity snapshot of it. The snapshot is logged when debug logging
 * is on.
 */
#include "Actions/Windows/GetApp.h"

#include "Core/Accessibility/AxeApp.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Services/MakeLogger.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_GetAppReference;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_GetAppReference",
        "Get App (β)",
        {
            parameter(&Self::it, "it", "App", "Select the app.")
                .optionsProvider<NamedAppInteractionTargetsProvider>(),
        },
        Platform::Summary<Self>({"Get app ", &Self::it})};
    return definition;
}

RunningAppEntity Self::perform(std::stop_token stop) const {
    const auto application = launchAndActivateTarget(it.id, stop);
    // Shortcuts then asks for the application again.
    if (!application) throw Platform::needsValueError(&Self::it);
    const RunningAppEntity snapshot = RunningAppEntity::fromApp(AxeApp::make(application));
    // Counted only after a snapshot exists; the debug check keeps descriptionText from being built
    // when debug logging is off.
    countActionRun();
    if (Platform::Logger::isDebugEnabled())
        makeLogger<Self>().debug("%s", snapshot.descriptionText());
    return snapshot;
}
