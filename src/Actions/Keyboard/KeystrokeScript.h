#pragma once

#include <QString>
#include <QStringList>

// The System Events script of Simulate Typing. The text to type and the target's name never
// enter the script's source: they reach the runner's handler as the arguments below, so the
// runner's line processing cannot change them and no text can change what the script does.
namespace KeystrokeScript {

inline const QString inputTextKey = QStringLiteral("inputText");
inline const QString targetNameKey = QStringLiteral("targetName");

// The modifier keys held while each character is typed ("command down, shift down") and the
// same keys released after it ("command, shift"); both empty when no key is held.
struct ModifierKeyLists {
    QString held;
    QString released;
    bool operator==(const ModifierKeyLists&) const = default;
};

// The texts that are not empty after trimming white space and line breaks, in order.
QStringList nonBlankTexts(const QStringList& texts);

// The lists for the switches in the fixed order command, option, control, shift.
ModifierKeyLists modifierKeyLists(bool command, bool option, bool control, bool shift);

// "set frontmost to true" for a named application; empty for ".focussed" and ".systemwide".
QString activationLine(const QString& targetID);

// A number as the script writes it: the shortest text that reads back as the same double,
// with ".0" for whole numbers (0 gives 0.0, 0.15 gives 0.15).
QString numberText(double value);

// The keystroke loop over the characters of inputText: activation, one keystroke with the
// held keys, their release and the delay per character; it ends by reporting success.
QString keystrokeBody(const ModifierKeyLists& modifiers, const QString& activation,
                      double delaySeconds);

// The body in the target's tell blocks: none for ".systemwide", the frontmost process for
// ".focussed", and for a named application a block that activates it (by targetName) followed
// by the body in a block for its process.
QString wrapForTarget(const QString& body, const QString& targetID);

}  // namespace KeystrokeScript
