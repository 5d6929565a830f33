// The named-key table as Shortcuts offers it, the key query, and the modifier flags.

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "Actions/Keyboard/ModifierFlags.h"
#include "Actions/Keyboard/NamedKey.h"
#include "Actions/Keyboard/NamedKeyTable.h"
#include "Actions/Keyboard/SimulateNamedKeyPress.h"

namespace {

// Pins the named-key data in three forms: as sections for the picker, as the flat key list the
// query searches, and as the entity type and options the host sees. The tables in these tests give
// each key's section, name and code. The checks require both the sections and the flat list to
// match those tables in order, each key's id to equal its code, and all 59 codes to be distinct.
// The query tests fix that lookup works only by code, follows table order, and drops duplicates
// and unknown codes. The last test gives each modifier switch's mask.
QStringList namesOf(const std::vector<NamedKey>& keys) {
    QStringList names;
    for (const NamedKey& key : keys) names << key.name;
    return names;
}

TEST(NamedKeyTable, SixSectionsOfFiftyNineDistinctKeys) {
    QStringList sections;
    QSet<int> codes;
    int keys = 0;
    for (const NamedKeySection& section : namedKeySections()) {
        // Each section becomes "label count", so a key moved between sections changes two entries.
        sections << QStringLiteral("%1 %2").arg(section.label).arg(section.items.size());
        for (const auto& [name, code] : section.items) {
            ++keys;
            codes.insert(code);
            EXPECT_TRUE(code >= 0 && code < 128) << name.toStdString();
        }
    }
    EXPECT_EQ(sections, QStringList({"Miscellaneous 9", "Navigation 4", "Cursor 4",
                                     "Function Keys 20", "Numeric Keypad 18", "JIS 4"}));
    EXPECT_EQ(keys, 59);
    // 59 distinct codes for 59 keys means no two keys share a code, so a code identifies exactly
    // one key.
    EXPECT_EQ(codes.size(), 59);
}

TEST(NamedKeyTable, KeysCarryTheirPlatformCodes) {
    const struct {
        const char* name;
        int code;
    } rows[] = {{"Backspace", 51},
                {"Delete", 117},
                {"Enter", 76},
                {"Return", 36},
                {"Section Sign", 10},
                {"Page Down", 121},
                {"Cursor \u2190", 123},
                {"Cursor \u2192", 124},
                {"Cursor \u2191", 126},
                {"Cursor \u2193", 125},
                {"F1", 122},
                {"F17", 64},
                {"F20", 90},
                {"Keypad 8", 91},
                {"Keypad =", 81},
                {"Keypad Clear", 71},
                {"JIS Keypad ,", 95},
                {"JIS Yen", 93}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The lookup is by name in the flat list. A key's id must equal its keycode, because that
        // is what lookups by code rely on.
        const auto& all = NamedKey::allKeys();
        const auto found = std::ranges::find(all, QString::fromUtf8(row.name), &NamedKey::name);
        ASSERT_NE(found, all.end());
        EXPECT_EQ(found->keycode, row.code);
        EXPECT_EQ(found->id, row.code);
    }
    // The flat list starts and ends with the table's first and last keys, which shows the sections
    // are flattened in order.
    EXPECT_EQ(NamedKey::allKeys().front().name, "Backspace");
    EXPECT_EQ(NamedKey::allKeys().back().name, "JIS Yen");
}

// Every key, pinned: its section, its place in the section, its name and its code.
TEST(NamedKeyTable, TheWholeTableInOrder) {
    const struct {
        const char* section;
        const char* name;
        int code;
    } table[] = {
        {"Miscellaneous", "Backspace", 51},
        {"Miscellaneous", "Delete", 117},
        {"Miscellaneous", "Enter", 76},
        {"Miscellaneous", "Escape", 53},
        {"Miscellaneous", "Help", 114},
        {"Miscellaneous", "Return", 36},
        {"Miscellaneous", "Section Sign", 10},
        {"Miscellaneous", "Space", 49},
        {"Miscellaneous", "Tab", 48},
        {"Navigation", "Home", 115},
        {"Navigation", "End", 119},
        {"Navigation", "Page Up", 116},
        {"Navigation", "Page Down", 121},
        {"Cursor", "Cursor \u2190", 123},
        {"Cursor", "Cursor \u2192", 124},
        {"Cursor", "Cursor \u2191", 126},
        {"Cursor", "Cursor \u2193", 125},
        {"Function Keys", "F1", 122},
        {"Function Keys", "F2", 120},
        {"Function Keys", "F3", 99},
        {"Function Keys", "F4", 118},
        {"Function Keys", "F5", 96},
        {"Function Keys", "F6", 97},
        {"Function Keys", "F7", 98},
        {"Function Keys", "F8", 100},
        {"Function Keys", "F9", 101},
        {"Function Keys", "F10", 109},
        {"Function Keys", "F11", 103},
        {"Function Keys", "F12", 111},
        {"Function Keys", "F13", 105},
        {"Function Keys", "F14", 107},
        {"Function Keys", "F15", 113},
        {"Function Keys", "F16", 106},
        {"Function Keys", "F17", 64},
        {"Function Keys", "F18", 79},
        {"Function Keys", "F19", 80},
        {"Function Keys", "F20", 90},
        {"Numeric Keypad", "Keypad 0", 82},
        {"Numeric Keypad", "Keypad 1", 83},
        {"Numeric Keypad", "Keypad 2", 84},
        {"Numeric Keypad", "Keypad 3", 85},
        {"Numeric Keypad", "Keypad 4", 86},
        {"Numeric Keypad", "Keypad 5", 87},
        {"Numeric Keypad", "Keypad 6", 88},
        {"Numeric Keypad", "Keypad 7", 89},
        {"Numeric Keypad", "Keypad 8", 91},
        {"Numeric Keypad", "Keypad 9", 92},
        {"Numeric Keypad", "Keypad /", 75},
        {"Numeric Keypad", "Keypad =", 81},
        {"Numeric Keypad", "Keypad -", 78},
        {"Numeric Keypad", "Keypad *", 67},
        {"Numeric Keypad", "Keypad +", 69},
        {"Numeric Keypad", "Keypad .", 65},
        {"Numeric Keypad", "Keypad Clear", 71},
        {"Numeric Keypad", "JIS Keypad ,", 95},
        {"JIS", "JIS Eisu", 102},
        {"JIS", "JIS Kana", 104},
        {"JIS", "JIS Underscore", 94},
        {"JIS", "JIS Yen", 93},
    };
    // Both sides are written as "section / name / code", so one list comparison reports the first
    // key that differs.
    QStringList expected;
    for (const auto& row : table)
        expected << QStringLiteral("%1 / %2 / %3")
                        .arg(QString::fromUtf8(row.section), QString::fromUtf8(row.name))
                        .arg(row.code);
    QStringList sections;
    for (const NamedKeySection& section : namedKeySections())
        for (const auto& [name, code] : section.items)
            sections << QStringLiteral("%1 / %2 / %3").arg(section.label, name).arg(code);
    EXPECT_EQ(sections, expected);

    // The flattened keys the query searches, in the same order, each identified by its code.
    QStringList keys;
    // The flat list loses the sections but keeps the same order, checked here against the same
    // table.
    for (const NamedKey& key : NamedKey::allKeys()) {
        EXPECT_EQ(key.id, key.keycode) << key.name.toStdString();
        keys << QStringLiteral("%1 / %2").arg(key.name).arg(key.keycode);
    }
    QStringList expectedKeys;
    for (const auto& row : table)
        expectedKeys << QStringLiteral("%1 / %2").arg(QString::fromUtf8(row.name)).arg(row.code);
    EXPECT_EQ(keys, expectedKeys);
}

TEST(NamedKeyQuery, FindsKeysByCodeInTableOrderOnce) {
    const NamedKey::Query query;
    // 999 is no key and is dropped, and asking for 36 twice still returns one Return.
    EXPECT_EQ(namesOf(query.entitiesFor({36, 999})), QStringList{"Return"});
    EXPECT_EQ(namesOf(query.entitiesFor({36, 36})), QStringList{"Return"});
    // Table order, whatever the order asked for.
    EXPECT_EQ(namesOf(query.entitiesFor({93, 125, 51})),
              QStringList({"Backspace", "Cursor \u2193", "JIS Yen"}));
    EXPECT_TRUE(query.entitiesFor({}).empty());
    // Text search finds nothing, even for an exact key name, so keys can be found only by code.
    EXPECT_TRUE(query.entitiesMatching("Return").empty());
    EXPECT_TRUE(query.entitiesMatching("").empty());

    // The entity type as the host uses it: stored identifiers come back as keys.
    const auto& type = Platform::entityDefinition<NamedKey>();
    EXPECT_EQ(type.typeDisplay(), "Key");
    const auto keys = type.typedEntitiesFor({"117", "x", "76"});
    EXPECT_EQ(namesOf(keys), QStringList({"Delete", "Enter"}));
    EXPECT_EQ(type.displayRepresentation(keys[0]).title, "Delete");
}

TEST(NamedKeyProvider, TheKeyPickerShowsTheSixSections) {
    // The namedKey picker comes from NamedKeyProvider and has no default key. Each item has the
    // key name as its title, no subtitle, and a key entity whose identifier is its code as text.
    const auto options = WexoTvk_SimulateNamedKeyPress::definition().options("namedKey");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->providerName, "NamedKeyProvider");
    EXPECT_FALSE(options->defaultResult);
    QStringList sections;
    for (const auto& section : options->sections)
        sections << QStringLiteral("%1 %2").arg(section.title).arg(section.items.size());
    EXPECT_EQ(sections, QStringList({"Miscellaneous 9", "Navigation 4", "Cursor 4",
                                     "Function Keys 20", "Numeric Keypad 18", "JIS 4"}));
    const auto& firstKey = options->sections[0].items[0];
    EXPECT_EQ(firstKey.title, "Backspace");
    EXPECT_TRUE(firstKey.subtitle.isEmpty());
    ASSERT_TRUE(firstKey.value.entity());
    EXPECT_EQ(firstKey.value.entity()->identifier(), "51");
    // Section 3 is Function Keys, and its item 4 is the fifth key, F5 with code 96.
    EXPECT_EQ(options->sections[3].items[4].title, "F5");
    EXPECT_EQ(options->sections[3].items[4].value.entity()->identifier(), "96");
}

TEST(ModifierFlags, EachSwitchAddsItsMask) {
    // Each switch adds its own bit: command 0x100000, control 0x40000, fn 0x800000, option 0x80000
    // and shift 0x20000. Fn with Shift gives 0x820000, and all five sum to 0x9E0000.
    const struct {
        bool command, control, fn, option, shift;
        Platform::EventFlags flags;
    } rows[] = {
        {false, false, false, false, false, 0},      {true, false, false, false, false, 0x100000},
        {false, true, false, false, false, 0x40000}, {false, false, true, false, false, 0x800000},
        {false, false, false, true, false, 0x80000}, {false, false, false, false, true, 0x20000},
        {false, false, true, false, true, 0x820000}, {true, true, true, true, true, 0x9E0000},
    };
    // The parameter order here is command, control, fn, option, shift, which differs from the
    // order of the script's modifier lists.
    for (const auto& row : rows)
        EXPECT_EQ(modifierFlags(row.command, row.control, row.fn, row.option, row.shift), row.flags)
            << row.command << row.control << row.fn << row.option << row.shift;
}

}  // namespace
