// What Shortcuts shows of the keyboard actions: parameter tables, enumerations and summaries.

#include <gtest/gtest.h>

#include <QStringList>

#include "Actions/ActionRegistry.h"
#include "Actions/Keyboard/SimulateNamedKeyPress.h"
#include "Actions/Keyboard/SimulateTyping.h"
#include "Shortcuts/ValueForms.h"
#include "support/DeclarationText.h"

namespace {

using Platform::IntentDefinition;
using TestSupport::summary;
using TestSupport::table;

// Each option of a parameter as "raw value=title", across all its sections in order. The options
// are dereferenced directly, so the parameter must have them.
QStringList offered(const IntentDefinition& definition, const QString& parameter) {
    QStringList items;
    const auto options = definition.options(parameter);
    for (const auto& section : options->sections)
        for (const auto& item : section.items)
            items << Platform::Shortcuts::commandLineText(item.value) + "=" + item.title;
    return items;
}

// Both keyboard actions share this exact description for their "it" target parameter.
const QString targetDescription =
    "Selecting \"frontmost app\" will send them to the app currently in the foreground "
    "(default).\n\nSelect \"macOS (system-wide)\" to let macOS find the right destination for "
    "the keystrokes.\n\nSelect a specific app if you want to send the keystrokes to that "
    "particular app.\n\nWhat's the difference between frontmost app and system-wide? For "
    "example, if you try to open Spotlight search with `\u2318Space` but target the frontmost "
    "app, and that app also uses that key combination for one of its own features, you might "
    "end up triggering that feature instead of Spotlight. So if you want to send a keystroke "
    "and let macOS decide on the intended recipient, use the destination \"macOS "
    "(system-wide)\".";

TEST(KeyboardActionDeclaration, SimulateTypingTable) {
    // Checks the typing action's identity, its displayed title and that it returns no result.
    const auto& definition = WexoTvk_SimulateTyping::definition();
    EXPECT_EQ(definition.identifier(), "WexoTvk_SimulateTyping");
    EXPECT_EQ(definition.title(), "Simulate Typing (\u03B2)");
    EXPECT_EQ(definition.resultType(), nullptr);
    // One row per parameter, in declaration order; the third column is the default as shown, so
    // the list pins order, titles and defaults at once.
    EXPECT_EQ(table(definition), QStringList({
                                     "it | Keystrokes target | frontmost app | ",
                                     "characters | Text or keys |  | plain",
                                     "modifiersStatus | Modifiers toggle | without modifiers | ",
                                     "modCmd | Cmd modifier | false | ",
                                     "modCtrl | Ctrl modifier | false | ",
                                     "modOpt | Opt modifier | false | ",
                                     "modShift | Shift modifier | false | ",
                                     "keystrokeDelay | Delay between keystrokes | no pause | ",
                                     "isFootGunModeEnabled | Skip confirmation on long input "
                                     "text | false | ",
                                 }));
    // Only the text to type is required; every other parameter has a default.
    EXPECT_TRUE(definition.parameter("characters")->isRequired());
    EXPECT_EQ(definition.parameter("it")->description, targetDescription);
    // The target's choices come from a named dynamic provider, not a fixed list.
    EXPECT_EQ(definition.options("it")->providerName, "AllInteractionTargetsProvider");
    EXPECT_EQ(definition.parameter("characters")->description,
              "This input is typed character by character, by simulating keystrokes.");
    EXPECT_EQ(definition.parameter("modOpt")->description,
              "Simulates holding down the `\u2325` key, i.e. Option. Ignored unless modifiers "
              "are enabled.");
    EXPECT_EQ(definition.parameter("isFootGunModeEnabled")->description,
              "With modifiers enabled, if you enter more than 5 characters, the action will ask "
              "you if you're sure before it executes to prevent mishaps like calling more than 5 "
              "keyboard shortcuts in a row.\n\nActivate this checkbox to suppress the "
              "confirmation dialog. #EnableFootGunMode");
    // Nine delays from 0.00 to 0.40 s; raw values always carry two decimals, and zero is titled
    // "no pause".
    EXPECT_EQ(offered(definition, "keystrokeDelay"),
              QStringList({"0.00=no pause", "0.01=0.01 secs", "0.02=0.02 secs", "0.05=0.05 secs",
                           "0.10=0.10 secs", "0.15=0.15 secs", "0.20=0.20 secs", "0.30=0.30 secs",
                           "0.40=0.40 secs"}));
    // The enabled status is offered before the disabled one.
    EXPECT_EQ(offered(definition, "modifiersStatus"),
              QStringList({"enabled=with modifiers", "disabled=without modifiers"}));
}

TEST(KeyboardActionDeclaration, TheEnumerations) {
    EXPECT_EQ(Platform::typeDisplay<TypingDelay>(), "Delay between keystrokes");
    EXPECT_EQ(Platform::typeDisplay<KeyboardModifiersStatus>(), "Keyboard modifiers toggle");
    // Each delay case maps to its seconds: none is 0, s0_15 is 0.15 and s0_40 is 0.4.
    EXPECT_EQ(doubleValue(TypingDelay::none), 0);
    EXPECT_EQ(doubleValue(TypingDelay::s0_15), 0.15);
    EXPECT_EQ(doubleValue(TypingDelay::s0_40), 0.4);
    // Raw values must match exactly: "0.10" is accepted, while numerically equal spellings such as
    // "0.1", ".10" or "0.10 " are refused.
    EXPECT_EQ(Platform::enumFromRawValue<TypingDelay>("0.10"), TypingDelay::s0_10);
    for (const char* refused : {"0.1", "0", "0.0", ".10", "0.10 "})
        EXPECT_FALSE(Platform::enumFromRawValue<TypingDelay>(refused)) << refused;
    EXPECT_EQ(Platform::enumFromRawValue<KeyboardModifiersStatus>("enabled"),
              KeyboardModifiersStatus::enabled);
    // Status raw values are case-sensitive, so "Enabled" is refused.
    EXPECT_FALSE(Platform::enumFromRawValue<KeyboardModifiersStatus>("Enabled"));
}

TEST(KeyboardActionDeclaration, SimulateTypingSummaries) {
    const auto& definition = WexoTvk_SimulateTyping::definition();
    // With modifiers enabled, the summary gains a second line of modifier placeholders, and the
    // bracketed list ends with the foot-gun switch.
    EXPECT_EQ(summary(definition, {{"modifiersStatus", QString("enabled")}}),
              "In {it}, type {characters}\n{modifiersStatus} \u2318{modCmd}, \u2303{modCtrl}, "
              "\u2325{modOpt}, \u21E7{modShift} [keystrokeDelay, isFootGunModeEnabled]");
    // With no values, the sentence ends at the status, and the bracketed list shows the delay and
    // the target.
    EXPECT_EQ(summary(definition, {}),
              "In {it}, type {characters} {modifiersStatus} [keystrokeDelay, it]");
    const auto rendered = definition.summary(
        {{"characters", QString("Hello")}, {"modifiersStatus", QString("disabled")}});
    ASSERT_TRUE(rendered);
    // The default target and the disabled status's title fill the sentence.
    EXPECT_EQ(rendered->sentenceText(definition), "In frontmost app, type Hello without modifiers");
    // With no text given, the characters parameter is shown by its title.
    EXPECT_EQ(definition.summary({})->sentenceText(definition),
              "In frontmost app, type Text or keys without modifiers");
}

TEST(KeyboardActionDeclaration, SimulateSpecificKeyTable) {
    // The key action has the same target and modifier parameters plus Fn. It has a pause after the
    // key instead of a delay between keystrokes, and no confirmation switch.
    const auto& definition = WexoTvk_SimulateNamedKeyPress::definition();
    EXPECT_EQ(definition.identifier(), "WexoTvk_SimulateNamedKeyPress");
    EXPECT_EQ(definition.title(), "Simulate Specific Key (\u03B2)");
    EXPECT_EQ(definition.resultType(), nullptr);
    EXPECT_EQ(table(definition), QStringList({
                                     "it | Keystrokes target | frontmost app | ",
                                     "namedKey | Key |  | ",
                                     "modifiersStatus | Modifiers toggle | without modifiers | ",
                                     "modCmd | Cmd modifier | false | ",
                                     "modCtrl | Ctrl modifier | false | ",
                                     "modFn | Fn modifier | false | ",
                                     "modOpt | Opt modifier | false | ",
                                     "modShift | Shift modifier | false | ",
                                     "delayAfterKeystroke | Pause after key press | no pause | ",
                                 }));
    EXPECT_TRUE(definition.parameter("namedKey")->isRequired());
    EXPECT_EQ(definition.parameter("it")->description, targetDescription);
    EXPECT_EQ(definition.parameter("namedKey")->description, "The key to type.");
    EXPECT_EQ(definition.parameter("modFn")->description,
              "Simulates holding down the `fn`/Globe key, i.e. Function. Ignored unless "
              "modifiers are enabled.");
    EXPECT_EQ(definition.parameter("delayAfterKeystroke")->description,
              "This adds a short pause after the key presses.");
    // The pause after a key press offers eight choices, against nine for the typing delay.
    EXPECT_EQ(offered(definition, "delayAfterKeystroke").size(), 8);
}

TEST(KeyboardActionDeclaration, SimulateSpecificKeySummaries) {
    const auto& definition = WexoTvk_SimulateNamedKeyPress::definition();
    EXPECT_EQ(summary(definition, {{"modifiersStatus", QString("enabled")}}),
              "In {it}, press {namedKey} key\n{modifiersStatus} \u2318{modCmd}, \u2303{modCtrl}, "
              "fn{modFn}, \u2325{modOpt}, \u21E7{modShift} [delayAfterKeystroke]");
    EXPECT_EQ(summary(definition, {}),
              "In {it}, press {namedKey} key {modifiersStatus} [delayAfterKeystroke]");
    const auto rendered = definition.summary(
        {{"namedKey",
          Platform::IntentValueTraits<NamedKey>::toValue(NamedKey::fromTable("Page Down", 121))}});
    ASSERT_TRUE(rendered);
    EXPECT_EQ(rendered->sentenceText(definition),
              "In frontmost app, press Page Down key without modifiers");
}

TEST(KeyboardActionDeclaration, TheRegistryListsBothActions) {
    // The catalog finds a definition by identifier or by title; comparing addresses checks that
    // the same definition object comes back.
    const auto& catalog = ActionRegistry::catalog();
    EXPECT_EQ(catalog.find("WexoTvk_SimulateTyping"), &WexoTvk_SimulateTyping::definition());
    EXPECT_EQ(catalog.find("Simulate Specific Key (\u03B2)"),
              &WexoTvk_SimulateNamedKeyPress::definition());
}

}  // namespace
