/*
 * Converts menu items' shortcut text into a key code and modifier flags, and converts those flags
 * into menu-item modifier bits. parseShortcut splits on "+", takes the last part as the key and
 * the rest as modifiers, and returns a message for any unknown name. A single character is looked
 * up in the US layout, which may add Shift. A longer name is looked up in a fixed table.
 */
#include "Platform/Simulated/MenuShortcut.h"

#include <QStringList>
#include <utility>

#include "Platform/Events/UsKeyLayout.h"

namespace Platform::Simulated {

namespace {

// Callers trim and lowercase the name first; "delete" and "backspace" are aliases, as are "escape"
// and "esc".
std::optional<std::uint16_t> namedKey(const QString& name) {
    static const std::pair<const char*, std::uint16_t> names[] = {
        {"return", 36},    {"enter", 76},  {"tab", 48},
        {"space", 49},     {"delete", 51}, {"backspace", 51},
        {"escape", 53},    {"esc", 53},    {"forwarddelete", 117},
        {"home", 115},     {"end", 119},   {"pageup", 116},
        {"pagedown", 121}, {"left", 123},  {"right", 124},
        {"down", 125},     {"up", 126},    {"f1", 122},
        {"f2", 120},       {"f3", 99},     {"f4", 118},
        {"f5", 96},        {"f6", 97},     {"f7", 98},
        {"f8", 100},       {"f9", 101},    {"f10", 109},
        {"f11", 103},      {"f12", 111}};
    for (const auto& [text, code] : names)
        if (name == QLatin1String(text)) return code;
    return std::nullopt;
}

std::optional<EventFlags> modifier(const QString& name) {
    if (name == "cmd" || name == "command") return EventFlag::command;
    if (name == "shift") return EventFlag::shift;
    if (name == "opt" || name == "option" || name == "alt") return EventFlag::option;
    if (name == "ctrl" || name == "control") return EventFlag::control;
    return std::nullopt;
}

}  // namespace

std::expected<Shortcut, QString> parseShortcut(const QString& text) {
    QStringList parts = text.split('+');
    QString key = parts.takeLast();
    // "cmd++" names the "+" key.
    if (key.isEmpty() && text.endsWith("++")) {
        parts.removeLast();
        key = "+";
    }
    // A trailing lone "+", as in "cmd+", leaves no key.
    if (key.isEmpty()) return std::unexpected(QString("no key after the modifiers"));
    Shortcut shortcut;
    shortcut.text = text;
    for (const QString& part : parts) {
        // Modifiers are trimmed and case-insensitive, so "Cmd +s" is accepted. A key written with
        // spaces, such as " S", has two characters and is looked up as a named key.
        const auto flag = modifier(part.trimmed().toLower());
        if (!flag) return std::unexpected(QString("unknown modifier \"%1\"").arg(part));
        shortcut.modifiers |= *flag;
    }
    if (key.size() == 1) {
        // The character is lowercased first, so "cmd+S" and "cmd+s" name the same key.
        const auto stroke = keyForCharacter(key.front().toLower());
        if (!stroke) return std::unexpected(QString("no key types \"%1\"").arg(key));
        shortcut.keyCode = stroke->keyCode;
        // When typing the character needs Shift, Shift is added, so the shortcut matches the key
        // press that types it.
        if (stroke->shift) shortcut.modifiers |= EventFlag::shift;
        // keyCharacter is the character the key types without Shift, or empty when there is none.
        shortcut.keyCharacter = textForKey(stroke->keyCode, false).value_or(QString());
    } else {
        const auto code = namedKey(key.trimmed().toLower());
        if (!code) return std::unexpected(QString("unknown key \"%1\"").arg(key));
        shortcut.keyCode = *code;
    }
    return shortcut;
}

std::int64_t menuModifierBits(const Shortcut& shortcut) {
    std::int64_t bits = 0;
    if (shortcut.modifiers & EventFlag::shift) bits |= 1;
    if (shortcut.modifiers & EventFlag::option) bits |= 2;
    if (shortcut.modifiers & EventFlag::control) bits |= 4;
    // This bit is set when Command is absent. A plain Command shortcut gives 0, and Shift+Option
    // without Command gives 1 + 2 + 8 = 11.
    if (!(shortcut.modifiers & EventFlag::command)) bits |= 8;
    return bits;
}

}  // namespace Platform::Simulated
