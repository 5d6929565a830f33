#include "Actions/Keyboard/KeystrokeScript.h"

#include <QLocale>

#include "Core/Entities/InteractionTarget.h"

namespace KeystrokeScript {

// Only the trimmed copy is tested, so the kept texts are returned unchanged. For example,
// {"command", "", " "} gives {"command"}.
QStringList nonBlankTexts(const QStringList& texts) {
    QStringList kept;
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty()) kept << text;
    return kept;
}

// Blank entries for switches that are off are dropped before joining. For example, command and
// shift give held "command down, shift down" and released "command, shift". No switch gives two
// empty strings, so the script writes "using {}" and "key up {}".
ModifierKeyLists modifierKeyLists(bool command, bool option, bool control, bool shift) {
    const QStringList keys = nonBlankTexts({command ? "command" : "", option ? "option" : "",
                                            control ? "control" : "", shift ? "shift" : ""});
    QStringList held;
    for (const QString& key : keys) held << key + " down";
    return {held.join(", "), keys.join(", ")};
}

// The line goes inside the per-character loop, so a named app is brought to the front again before
// each keystroke.
QString activationLine(const QString& targetID) {
    if (targetID == InteractionTarget::focussedID || targetID == InteractionTarget::systemWideID)
        return {};
    return QStringLiteral("set frontmost to true");
}

// Leaves exponent, inf and nan forms as they are. For example, 2 gives "2.0", 0.15 stays "0.15"
// and 1e+20 is unchanged.
QString numberText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains('.') && !text.contains('e') && !text.contains("inf") &&
        !text.contains("nan"))
        text += ".0";
    return text;
}

QString keystrokeBody(const ModifierKeyLists& modifiers, const QString& activation,
                      double delaySeconds) {
    return "repeat with i from 1 to count of characters in " + inputTextKey + "\n  " + activation +
           "\n  set currentChar to character i of " + inputTextKey +
           "\n  keystroke currentChar using {" + modifiers.held + "}\n  key up {" +
           modifiers.released + "}\n  delay " + numberText(delaySeconds) +
           "\nend repeat\nreturn success()";
}

// For a named app, "set frontmost to true" sits inside a try block, so if it fails the script
// still goes on to the process block.
QString wrapForTarget(const QString& body, const QString& targetID) {
    if (targetID == InteractionTarget::systemWideID) return body;
    if (targetID == InteractionTarget::focussedID)
        return "tell process (frontmost application)\n  " + body + "\nend tell";
    return QStringList{
        "tell application " + targetNameKey,
        "  activate",
        "  try",
        "    set frontmost to true",
        "  end try",
        "end tell",
        "",
        "tell process " + targetNameKey,
        "  " + body,
        "end tell",
    }
        .join('\n');
}

}  // namespace KeystrokeScript
