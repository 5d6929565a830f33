#pragma once

// The parameter rows and summary pieces that Simulate Typing and Simulate Specific Key share:
// the keystrokes target, the modifiers toggle and the modifier switches.

#include <QString>

#include "Actions/Keyboard/KeyboardModifiersStatus.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Platform/Intents/IntentDefinition.h"

namespace KeystrokeParameterTexts {

inline const QString targetTitle = QStringLiteral("Keystrokes target");
inline const QString targetDescription = QStringLiteral(
    "Selecting \"frontmost app\" will send them to the app currently in the foreground "
    "(default).\n\n"
    "Select \"macOS (system-wide)\" to let macOS find the right destination for the "
    "keystrokes.\n\n"
    "Select a specific app if you want to send the keystrokes to that particular app.\n\n"
    "What's the difference between frontmost app and system-wide? For example, if you try to "
    "open Spotlight search with `\u2318Space` but target the frontmost app, and that app also "
    "uses that key combination for one of its own features, you might end up triggering that "
    "feature instead of Spotlight. So if you want to send a keystroke and let macOS decide on "
    "the intended recipient, use the destination \"macOS (system-wide)\".");

inline const QString modifiersTitle = QStringLiteral("Modifiers toggle");
inline const QString modifiersDescription =
    QStringLiteral("Enable or disable modifiers (like Cmd, Opt, etc.)");

// A modifier switch: "<short> modifier", and what holding its key means.
struct ModifierTexts {
    QString title;
    QString description;
};
inline ModifierTexts modifierTexts(const QString& shortName, const QString& key,
                                   const QString& longName) {
    return {shortName + QStringLiteral(" modifier"),
            QStringLiteral("Simulates holding down the %1 key, i.e. %2. Ignored unless modifiers "
                           "are enabled.")
                .arg(key, longName)};
}
inline const ModifierTexts cmd = modifierTexts("Cmd", QStringLiteral("`\u2318`"), "Command");
inline const ModifierTexts ctrl = modifierTexts("Ctrl", QStringLiteral("`\u2303`"), "Control");
inline const ModifierTexts fn = modifierTexts("Fn", "`fn`/Globe", "Function");
inline const ModifierTexts opt = modifierTexts("Opt", QStringLiteral("`\u2325`"), "Option");
inline const ModifierTexts shift = modifierTexts("Shift", QStringLiteral("`\u21E7`"), "Shift");

}  // namespace KeystrokeParameterTexts

// The "it" row: frontmost app, system-wide or any installed application.
template <class Self>
auto keystrokeTargetParameter() {
    namespace Texts = KeystrokeParameterTexts;
    return Platform::parameter(&Self::it, "it", Texts::targetTitle, Texts::targetDescription)
        .template optionsProvider<AllInteractionTargetsProvider>();
}

// The "modifiersStatus" row, disabled unless chosen.
template <class Self>
auto modifiersToggleParameter() {
    namespace Texts = KeystrokeParameterTexts;
    return Platform::parameter(&Self::modifiersStatus, "modifiersStatus", Texts::modifiersTitle,
                               Texts::modifiersDescription)
        .defaultValue(KeyboardModifiersStatus::disabled)
        .offering({KeyboardModifiersStatus::enabled, KeyboardModifiersStatus::disabled});
}

// One modifier switch row, off unless chosen.
template <class Self>
auto modifierParameter(bool Self::*member, const QString& name,
                       const KeystrokeParameterTexts::ModifierTexts& texts) {
    return Platform::parameter(member, name, texts.title, texts.description).defaultValue(false);
}

// The summary line of enabled modifiers, appended to a sentence: the toggle, then each
// switch after its key's symbol (the fn switch where the action has one).
template <class Self>
typename Platform::Summary<Self>::Sentence withModifierSwitches(
    typename Platform::Summary<Self>::Sentence sentence) {
    sentence.insert(sentence.end(),
                    {&Self::modifiersStatus, " \u2318", &Self::modCmd, ", \u2303", &Self::modCtrl});
    if constexpr (requires { &Self::modFn; })
        sentence.insert(sentence.end(), {", fn", &Self::modFn});
    sentence.insert(sentence.end(), {", \u2325", &Self::modOpt, ", \u21E7", &Self::modShift});
    return sentence;
}
