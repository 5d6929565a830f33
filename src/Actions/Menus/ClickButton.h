#pragma once

#include <QString>
#include <optional>
#include <stop_token>

#include "Actions/Menus/TitleMatchingSelection.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Parameters/ErrorHandlingSelection.h"
#include "Core/Parameters/PostActionDelay.h"
#include "Platform/Intents/Intents.h"

// "Click Button (β)": presses the first enabled button with the title (or a part of it) in the
// focused, or else the main, window of an application.
struct WexoTvk_ClickButton {
    InteractionTarget it;
    QString title;
    TitleMatchingSelection titlingSelection = TitleMatchingSelection::title;
    PostActionDelay postActionDelay = PostActionDelay::none;
    ErrorHandlingSelection errorHandlingSelection = ErrorHandlingSelection::raiseError;

    static const Platform::IntentDefinitionFor<WexoTvk_ClickButton>& definition();
    // True after a click; no value when the button is missing or disabled and returnNothing
    // is chosen.
    std::optional<bool> perform(std::stop_token stop) const;
};
