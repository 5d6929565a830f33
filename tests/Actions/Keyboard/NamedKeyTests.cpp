// The named-key table as Shortcuts offers it, the key query, and the modifier flags.

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "Actions/Keyboard/ModifierFlags.h"
#include "Actions/Keyboard/NamedKey.h"
#include "Actions/Keyboard/NamedKeyTable.h"
#include "Actions/Keyboard/SimulateNamedKeyPress.h"

namespace {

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
        const auto& all = NamedKey::allKeys();
        const auto found = std::ranges::find(all, QString::fromUtf8(row.name), &NamedKey::name);
        ASSERT_NE(found, all.end());
        EXPECT_EQ(found->keycode, row.code);
        EXPECT_EQ(found->id, row.code);
    }
    EXPECT_EQ(NamedKey::allKeys().front().name, "Backspace");
    EXPECT_EQ(NamedKey::allKeys().back().name, "JIS Yen");
}

TEST(NamedKeyQuery, FindsKeysByCodeInTableOrderOnce) {
    const NamedKey::Query query;
    EXPECT_EQ(namesOf(query.entitiesFor({36, 999})), QStringList{"Return"});
    EXPECT_EQ(namesOf(query.entitiesFor({36, 36})), QStringList{"Return"});
    // Table order, whatever the order asked for.
    EXPECT_EQ(namesOf(query.entitiesFor({93, 125, 51})),
              QStringList({"Backspace", "Cursor \u2193", "JIS Yen"}));
    EXPECT_TRUE(query.entitiesFor({}).empty());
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
    EXPECT_EQ(options->sections[3].items[4].title, "F5");
    EXPECT_EQ(options->sections[3].items[4].value.entity()->identifier(), "96");
}

TEST(ModifierFlags, EachSwitchAddsItsMask) {
    const struct {
        bool command, control, fn, option, shift;
        Platform::EventFlags flags;
    } rows[] = {
        {false, false, false, false, false, 0},      {true, false, false, false, false, 0x100000},
        {false, true, false, false, false, 0x40000}, {false, false, true, false, false, 0x800000},
        {false, false, false, true, false, 0x80000}, {false, false, false, false, true, 0x20000},
        {false, false, true, false, true, 0x820000}, {true, true, true, true, true, 0x9E0000},
    };
    for (const auto& row : rows)
        EXPECT_EQ(modifierFlags(row.command, row.control, row.fn, row.option, row.shift), row.flags)
            << row.command << row.control << row.fn << row.option << row.shift;
}

}  // namespace
