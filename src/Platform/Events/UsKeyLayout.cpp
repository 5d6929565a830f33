/*
 * Maps the US layout's virtual key codes to the characters they type, plain and shifted, through
 * one constant table that both directions search from the start. keyForCharacter takes the first
 * row whose plain or shifted character matches, so table order decides between rows that share a
 * character. textForKey finds a key code's row and picks its shifted character under Shift, or
 * under Caps Lock for letters.
 */
#include "Platform/Events/UsKeyLayout.h"

namespace Platform {

namespace {

struct KeyCharacters {
    std::uint16_t keyCode;
    char16_t plain;
    char16_t shifted;
};

// Rows whose plain and shifted characters are equal type the same with or without Shift; every row
// from 76 on repeats a character of an earlier row, so keyForCharacter never returns those keys.
constexpr KeyCharacters keys[] = {
    {0, u'a', u'A'},    {1, u's', u'S'},  {2, u'd', u'D'},   {3, u'f', u'F'},    {4, u'h', u'H'},
    {5, u'g', u'G'},    {6, u'z', u'Z'},  {7, u'x', u'X'},   {8, u'c', u'C'},    {9, u'v', u'V'},
    {11, u'b', u'B'},   {12, u'q', u'Q'}, {13, u'w', u'W'},  {14, u'e', u'E'},   {15, u'r', u'R'},
    {16, u'y', u'Y'},   {17, u't', u'T'}, {18, u'1', u'!'},  {19, u'2', u'@'},   {20, u'3', u'#'},
    {21, u'4', u'$'},   {22, u'6', u'^'}, {23, u'5', u'%'},  {24, u'=', u'+'},   {25, u'9', u'('},
    {26, u'7', u'&'},   {27, u'-', u'_'}, {28, u'8', u'*'},  {29, u'0', u')'},   {30, u']', u'}'},
    {31, u'o', u'O'},   {32, u'u', u'U'}, {33, u'[', u'{'},  {34, u'i', u'I'},   {35, u'p', u'P'},
    {37, u'l', u'L'},   {38, u'j', u'J'}, {39, u'\'', u'"'}, {40, u'k', u'K'},   {41, u';', u':'},
    {42, u'\\', u'|'},  {43, u',', u'<'}, {44, u'/', u'?'},  {45, u'n', u'N'},   {46, u'm', u'M'},
    {47, u'.', u'>'},   {50, u'`', u'~'}, {49, u' ', u' '},  {36, u'\n', u'\n'}, {48, u'\t', u'\t'},
    {76, u'\n', u'\n'}, {65, u'.', u'.'}, {67, u'*', u'*'},  {69, u'+', u'+'},   {75, u'/', u'/'},
    {78, u'-', u'-'},   {81, u'=', u'='}, {82, u'0', u'0'},  {83, u'1', u'1'},   {84, u'2', u'2'},
    {85, u'3', u'3'},   {86, u'4', u'4'}, {87, u'5', u'5'},  {88, u'6', u'6'},   {89, u'7', u'7'},
    {91, u'8', u'8'},   {92, u'9', u'9'},
};

const KeyCharacters* find(std::uint16_t keyCode) {
    for (const auto& key : keys)
        if (key.keyCode == keyCode) return &key;
    return nullptr;
}

}  // namespace

std::optional<KeyStroke> keyForCharacter(QChar character) {
    // A carriage return takes the line-feed row, so "\r" and "\n" both give key 36 without Shift.
    if (character == u'\r') character = u'\n';
    // The main keys come first in the table, so "1" is typed by the top row, not the keypad.
    for (const auto& key : keys) {
        if (key.plain == character.unicode()) return KeyStroke{key.keyCode, false};
        if (key.shifted == character.unicode()) return KeyStroke{key.keyCode, true};
    }
    return std::nullopt;
}

std::optional<QString> textForKey(std::uint16_t keyCode, bool shift, bool capsLock) {
    const KeyCharacters* key = find(keyCode);
    if (!key) return std::nullopt;
    // Caps Lock shifts letters only: key 18 still types "1" with it, while key 0 types "A".
    const bool letter = QChar(key->plain).isLetter();
    return QString(QChar((shift || (capsLock && letter)) ? key->shifted : key->plain));
}

}  // namespace Platform
