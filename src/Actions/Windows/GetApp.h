#pragma once

#include <stop_token>

#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/RunningAppEntity.h"
#include "Platform/Intents/IntentDefinition.h"

// Get App (β): opens and activates an application and returns a snapshot of it.
struct WexoTvk_GetAppReference {
    InteractionTarget it;

    static const Platform::IntentDefinitionFor<WexoTvk_GetAppReference>& definition();
    RunningAppEntity perform(std::stop_token stop) const;
};
