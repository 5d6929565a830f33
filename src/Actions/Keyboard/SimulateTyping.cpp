/*
 * Defines the Simulate Typing action's parameter table and summary, and performs it by running a
 * keystroke script through Quillrun. perform asks for confirmation on long text typed with
 * modifiers, counts the run, then derives the text and modifier lists from modifiersStatus. It
 * builds the keystroke body with the target's activation line and delay, wraps it for the target,
 * and passes the text and target name as script arguments. A script error that comes with a
 * requested stop and reads as user-cancelled ends the run quietly; every other script error
 * reaches the caller.
 */
#include "Actions/Keyboard/SimulateTyping.h"

#include "Actions/Keyboard/KeystrokeParameters.h"
#include "Actions/Keyboard/KeystrokeScript.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Scripting/Quillrun.h"
#include "Core/Services/CharacterCount.h"
#include "Core/Services/UserDefaultsManager.h"

using Self = WexoTvk_SimulateTyping;
namespace Texts = KeystrokeParameterTexts;

const Platform::IntentDefinitionFor<Self>& Self::definition() {
    using Platform::parameter;
    using Summary = Platform::Summary<Self>;
    static const Platform::IntentDefinitionFor<Self> definition{
        "WexoTvk_SimulateTyping",
        "Simulate Typing (\u03B2)",
        {
            keystrokeTargetParameter<Self>(),
            parameter(&Self::characters, "characters", "Text or keys",
                      "This input is typed character by character, by simulating keystrokes.")
                .inputOptions(Platform::TextInputOptions::plainASCII()),
            modifiersToggleParameter<Self>(),
            modifierParameter(&Self::modCmd, "modCmd", Texts::cmd),
            modifierParameter(&Self::modCtrl, "modCtrl", Texts::ctrl),
            modifierParameter(&Self::modOpt, "modOpt", Texts::opt),
            modifierParameter(&Self::modShift, "modShift", Texts::shift),
            parameter(&Self::keystrokeDelay, "keystrokeDelay", "Delay between keystrokes",
                      "This adds a pause in between key presses.")
                .defaultValue(TypingDelay::none),
            parameter(&Self::isFootGunModeEnabled, "isFootGunModeEnabled",
                      "Skip confirmation on long input text",
                      "With modifiers enabled, if you enter more than 5 characters, the action "
                      "will ask you if you're sure before it executes to prevent mishaps like "
                      "calling more than 5 keyboard shortcuts in a row.\n\n"
                      "Activate this checkbox to suppress the confirmation dialog. "
                      "#EnableFootGunMode")
                .defaultValue(false),
        },
        [](const Self& action) {
            // With modifiers enabled the sentence is wrapped with the modifier switches and offers
            // delay and skip-confirmation as further rows; otherwise the status itself ends the
            // sentence.
            if (action.modifiersStatus == KeyboardModifiersStatus::enabled)
                return Summary(withModifierSwitches<Self>(
                                   {"In ", &Self::it, ", type ", &Self::characters, "\n"}),
                               {&Self::keystrokeDelay, &Self::isFootGunModeEnabled});
            return Summary(
                {"In ", &Self::it, ", type ", &Self::characters, " ", &Self::modifiersStatus},
                {&Self::keystrokeDelay, &Self::it});
        }};
    return definition;
}

void Self::perform(std::stop_token stop) const {
    // The switches only count with modifiers enabled, so a long text typed with them held is
    // always confirmed first.
    const bool modifiersEnabled = modifiersStatus == KeyboardModifiersStatus::enabled;
    // Checked before anything runs; e.g. "abcdef" with modifiers enabled counts 6 > 5 and asks,
    // while "abcde" does not.
    if (modifiersEnabled && !isFootGunModeEnabled && characterCount(characters) > 5)
        Platform::requestConfirmation();
    // Counted before the script runs, so a run whose script fails still counts.
    countActionRun();

    // With modifiers the text is lowercased, e.g. "Ab" goes in as "ab"; without them it goes in
    // unchanged.
    const QString text = modifiersEnabled ? characters.toLower() : characters;
    // Disabled modifiers give empty lists, so switches left set from an earlier choice have no
    // effect.
    const KeystrokeScript::ModifierKeyLists modifiers =
        modifiersEnabled ? KeystrokeScript::modifierKeyLists(modCmd, modOpt, modCtrl, modShift)
                         : KeystrokeScript::ModifierKeyLists{};
    // The delay enters as seconds, e.g. s0_05 gives 0.05 and none gives 0.
    const QString body = KeystrokeScript::keystrokeBody(
        modifiers, KeystrokeScript::activationLine(it.id), doubleValue(keystrokeDelay));

    Quillrun runner;
    runner.appleScript = KeystrokeScript::wrapForTarget(body, it.id);
    // Text and target name travel as named arguments rather than being spliced into the script
    // source.
    runner.argsSorted = {{KeystrokeScript::inputTextKey, text},
                         {KeystrokeScript::targetNameKey, it.name}};
    // args gets the same pairs as argsSorted, so both stay in step.
    for (const auto& [key, value] : runner.argsSorted) runner.args.insert(key, value);
    runner.isOnboarding = false;
    try {
        // buildScript runs after appleScript and the arguments are set, so it sees them.
        runner.run(runner.buildScript(), stop);
    } catch (const Platform::ScriptError& error) {
        // Cancelled by the host: the run ends early, as a pause does, without an error.
        if (stop.stop_requested() && error.number() == Platform::ScriptErrorNumber::userCanceled)
            return;
        // Rethrown unchanged, including a user-cancelled error with no stop requested.
        throw;
    }
}
