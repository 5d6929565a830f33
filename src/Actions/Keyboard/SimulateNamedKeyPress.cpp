/*
 * Runs Simulate Specific Key. The definition lays out the parameter rows and the summary sentence.
 * perform() counts the run, brings the target forward, posts a key-down and a key-up event for the
 * chosen key carrying the modifier flags, then waits for the chosen pause, which the stop token
 * can cut short.
 */
#include "Actions/Keyboard/SimulateNamedKeyPress.h"

#include <cstdint>

#include "Actions/Keyboard/KeystrokeParameters.h"
#include "Actions/Keyboard/ModifierFlags.h"
#include "Actions/Keyboard/NamedKeyProvider.h"
#include "Core/Accessibility/AxeError.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Services/Pause.h"
#include "Core/Services/UserDefaultsManager.h"
#include "Platform/Events/KeyboardEvents.h"

using Self = WexoTvk_SimulateNamedKeyPress;
namespace Texts = KeystrokeParameterTexts;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    using Summary = Platform::Summary<Self>;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_SimulateNamedKeyPress",
        "Simulate Specific Key (\u03B2)",
        {
            keystrokeTargetParameter<Self>(),
            parameter(&Self::namedKey, "namedKey", "Key", "The key to type.")
                .optionsProvider<NamedKeyProvider>(),
            modifiersToggleParameter<Self>(),
            modifierParameter(&Self::modCmd, "modCmd", Texts::cmd),
            modifierParameter(&Self::modCtrl, "modCtrl", Texts::ctrl),
            modifierParameter(&Self::modFn, "modFn", Texts::fn),
            modifierParameter(&Self::modOpt, "modOpt", Texts::opt),
            modifierParameter(&Self::modShift, "modShift", Texts::shift),
            parameter(&Self::delayAfterKeystroke, "delayAfterKeystroke", "Pause after key press",
                      "This adds a short pause after the key presses.")
                .defaultValue(PostActionDelay::none),
        },
        [](const Self& action) {
            // With modifiers enabled, the switches go on a second summary line after "\n".
            // Otherwise the sentence just ends with the toggle's value.
            if (action.modifiersStatus == KeyboardModifiersStatus::enabled)
                return Summary(withModifierSwitches<Self>(
                                   {"In ", &Self::it, ", press ", &Self::namedKey, " key\n"}),
                               {&Self::delayAfterKeystroke});
            return Summary(
                {"In ", &Self::it, ", press ", &Self::namedKey, " key ", &Self::modifiersStatus},
                {&Self::delayAfterKeystroke});
        }};
    return definition;
}

void Self::perform(std::stop_token stop) const {
    // The run is counted before any step that can throw, so a failed activation still counts.
    countActionRun();
    // The switches only count with modifiers enabled, as their descriptions say.
    const Platform::EventFlags flags = modifiersStatus == KeyboardModifiersStatus::enabled
                                           ? modifierFlags(modCmd, modCtrl, modFn, modOpt, modShift)
                                           : 0;

    // For the focussed target, the frontmost app is activated if there is one, and the key is
    // still posted if there is none. System-wide skips activation entirely. Any other target is
    // launched and activated, honouring the stop token, and failure throws appCouldNotBeActivated
    // before any key event is sent.
    if (it.id == InteractionTarget::focussedID) {
        if (const auto frontmost = Platform::workspace()->frontmostApplication())
            frontmost->activate();
    } else if (it.id != InteractionTarget::systemWideID) {
        // Without its application the key would go to whichever one happens to be in front.
        if (!launchAndActivateTarget(it.id, stop)) throw AxeError(AxeError::appCouldNotBeActivated);
    }

    const auto keyCode = static_cast<std::uint16_t>(namedKey.keycode);
    // Key-down comes first, then key-up, and both carry the same flags, so the key is pressed once
    // with the modifiers held throughout.
    for (const bool down : {true, false}) {
        Platform::KeyboardEvent event = Platform::createKeyboardEvent(keyCode, down);
        Platform::setEventFlags(event, flags);
        Platform::postEvent(event);
    }
    // The pause comes after both events have been posted.
    pause(doubleValue(delayAfterKeystroke), stop);
}
