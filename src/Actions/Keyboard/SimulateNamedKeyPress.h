#pragma once

#include <stop_token>

#include "Actions/Keyboard/KeyboardModifiersStatus.h"
#include "Actions/Keyboard/NamedKey.h"
#include "Core/Entities/InteractionTarget.h"
#include "Core/Parameters/PostActionDelay.h"
#include "Platform/Intents/IntentDefinition.h"

// Simulate Specific Key (β): brings the target forward and presses one named key once, as a
// key-down and a key-up event, optionally with modifier keys held. Returns no value.
struct WexoTvk_SimulateNamedKeyPress {
    InteractionTarget it;
    NamedKey namedKey;
    KeyboardModifiersStatus modifiersStatus = KeyboardModifiersStatus::disabled;
    bool modCmd = false;
    bool modCtrl = false;
    bool modFn = false;
    bool modOpt = false;
    bool modShift = false;
    PostActionDelay delayAfterKeystroke = PostActionDelay::none;

    static const Platform::IntentDefinitionFor<WexoTvk_SimulateNamedKeyPress>& definition();
    void perform(std::stop_token stop) const;
};
