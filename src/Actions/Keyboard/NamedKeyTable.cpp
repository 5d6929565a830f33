/*
 * Fixed list of named keys grouped into the picker's sections, each key paired with its virtual
 * key code.
 */
#include "Actions/Keyboard/NamedKeyTable.h"

const std::vector<NamedKeySection>& namedKeySections() {
    // Order here is the order of sections and keys in the picker and in NamedKey::allKeys(). A
    // key's id is its code, so stored actions find their key by this number. Changing a code stops
    // the old stored value from matching any key, and the lookup then drops it. Two keys with the
    // same code would both come back for that id. Simulate Specific Key casts each code to 16 bits
    // before posting it.
    static const std::vector<NamedKeySection> sections{
        {"Miscellaneous",
         {
             {"Backspace", 51},
             {"Delete", 117},
             {"Enter", 76},
             {"Escape", 53},
             {"Help", 114},
             {"Return", 36},
             {"Section Sign", 10},
             {"Space", 49},
             {"Tab", 48},
         }},
        {"Navigation",
         {
             {"Home", 115},
             {"End", 119},
             {"Page Up", 116},
             {"Page Down", 121},
         }},
        {"Cursor",
         {
             {"Cursor \u2190", 123},
             {"Cursor \u2192", 124},
             {"Cursor \u2191", 126},
             {"Cursor \u2193", 125},
         }},
        {"Function Keys",
         {
             {"F1", 122},  {"F2", 120},  {"F3", 99},   {"F4", 118},  {"F5", 96},
             {"F6", 97},   {"F7", 98},   {"F8", 100},  {"F9", 101},  {"F10", 109},
             {"F11", 103}, {"F12", 111}, {"F13", 105}, {"F14", 107}, {"F15", 113},
             {"F16", 106}, {"F17", 64},  {"F18", 79},  {"F19", 80},  {"F20", 90},
         }},
        {"Numeric Keypad",
         {
             {"Keypad 0", 82},
             {"Keypad 1", 83},
             {"Keypad 2", 84},
             {"Keypad 3", 85},
             {"Keypad 4", 86},
             {"Keypad 5", 87},
             {"Keypad 6", 88},
             {"Keypad 7", 89},
             {"Keypad 8", 91},
             {"Keypad 9", 92},
             {"Keypad /", 75},
             {"Keypad =", 81},
             {"Keypad -", 78},
             {"Keypad *", 67},
             {"Keypad +", 69},
             {"Keypad .", 65},
             {"Keypad Clear", 71},
             {"JIS Keypad ,", 95},
         }},
        {"JIS",
         {
             {"JIS Eisu", 102},
             {"JIS Kana", 104},
             {"JIS Underscore", 94},
             {"JIS Yen", 93},
         }},
    };
    return sections;
}
