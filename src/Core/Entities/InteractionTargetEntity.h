#pragma once

#include <optional>

#include "Core/Entities/InteractionTarget.h"
#include "Platform/Intents/AppEntity.h"
#include "Platform/Intents/OptionsProvider.h"

// InteractionTarget as an app entity: type display "Interaction Target (Trevalk, static
// snapshot)", shown by its name, stored by its id and looked up again through
// InteractionTargetQuery (the first target found).
const Platform::EntityDefinition<InteractionTarget>& appEntityDefinition(
    Platform::TypeTag<InteractionTarget>);

// The pickers of target parameters, one item section per AppSection ("Dynamic", "Running
// apps", "Installed apps"), each item titled with the target's name.

// Every target; the frontmost application is the default.
class AllInteractionTargetsProvider : public Platform::DynamicOptionsProvider<InteractionTarget> {
public:
    Platform::ItemCollection<InteractionTarget> results() const override;
    std::optional<InteractionTarget> defaultResult() const override;
};

// Applications and the frontmost one (no whole-system target); no default.
class AppInteractionTargetsProvider : public Platform::DynamicOptionsProvider<InteractionTarget> {
public:
    Platform::ItemCollection<InteractionTarget> results() const override;
};

// Named applications only: running and installed; no default.
class NamedAppInteractionTargetsProvider
    : public Platform::DynamicOptionsProvider<InteractionTarget> {
public:
    Platform::ItemCollection<InteractionTarget> results() const override;
};
