/*
 * Titles and descriptions for the keystroke-target, modifiers-toggle and modifier-switch
 * parameters, kept as C++17 inline variables so that every file including this header uses one
 * shared definition.
 */
#pragma once

#include <QString>

// Titles and descriptions that Simulate Typing and Simulate Specific Key share.
namespace KeystrokeParameterTexts {

inline const QString targetTitle = QStringLiteral("Keystrokes target");
// The three choices it explains are frontmost app, system-wide and a named app. They match the
// three target cases the keystroke code handles: the focussed ID, the system-wide ID and any other
// target ID.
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
// The toggle gates every switch below. In Simulate Specific Key, perform() sends no modifier flag
// unless this toggle is enabled, whatever the switches say.
inline const QString modifiersDescription =
    QStringLiteral("Enable or disable modifiers (like Cmd, Opt, etc.)");

// Each switch pairs a title with a description that shows its key symbol. The escapes are the
// Unicode symbols for Command, Control, Option and Shift, and each description also names its key
// in words.
inline const QString cmdTitle = QStringLiteral("Cmd modifier");
inline const QString cmdDescription = QStringLiteral(
    "Simulates holding down the `\u2318` key, i.e. Command. Ignored unless modifiers are "
    "enabled.");
inline const QString ctrlTitle = QStringLiteral("Ctrl modifier");
inline const QString ctrlDescription = QStringLiteral(
    "Simulates holding down the `\u2303` key, i.e. Control. Ignored unless modifiers are "
    "enabled.");
inline const QString fnTitle = QStringLiteral("Fn modifier");
inline const QString fnDescription = QStringLiteral(
    "Simulates holding down the `fn`/Globe key, i.e. Function. Ignored unless modifiers are "
    "enabled.");
inline const QString optTitle = QStringLiteral("Opt modifier");
inline const QString optDescription = QStringLiteral(
    "Simulates holding down the `\u2325` key, i.e. Option. Ignored unless modifiers are "
    "enabled.");
inline const QString shiftTitle = QStringLiteral("Shift modifier");
inline const QString shiftDescription = QStringLiteral(
    "Simulates holding down the `\u21E7` key, i.e. Shift. Ignored unless modifiers are "
    "enabled.");

}  // namespace KeystrokeParameterTexts
