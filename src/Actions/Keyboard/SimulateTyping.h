#pragma once

#include <QString>
#include <stop_token>

#include "Actions/Keyboard/KeyboardModifiersStatus.h"
#include "Actions/Keyboard/TypingDelay.h"
#include "Core/Entities/InteractionTarget.h"
#include "Platform/Intents/IntentDefinition.h"

// Simulate Typing (β): types a text character by character through a System Events script,
// optionally with modifier keys held and a pause between keystrokes. Returns no value; a
// script that fails (a permission denied, an application that is not there) throws the
// runner's error.
struct WexoTvk_SimulateTyping {
    InteractionTarget it;
    QString characters;
    KeyboardModifiersStatus modifiersStatus = KeyboardModifiersStatus::disabled;
    bool modCmd = false;
    bool modCtrl = false;
    bool modOpt = false;
    bool modShift = false;
    TypingDelay keystrokeDelay = TypingDelay::none;
    bool isFootGunModeEnabled = false;

    static const Platform::IntentDefinitionFor<WexoTvk_SimulateTyping>& definition();
    void perform(std::stop_token stop) const;
};
