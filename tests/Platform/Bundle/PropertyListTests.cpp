/*
 * Tests parsePropertyList on an XML dictionary, on binary lists whose strings or keys hold a NUL
 * character, and on empty or unparseable input, which yields no value. A parsed list comes back as
 * a QVariant whose dictionaries read as maps and whose arrays read as lists.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "Platform/Bundle/PropertyList.h"

namespace {

using Platform::parsePropertyList;

TEST(PropertyList, ReadsAnXmlDictionary) {
    const auto value = parsePropertyList(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>test.trevalk.Sample</string>
  <key>LSUIElement</key><true/>
  <key>Sizes</key><array><integer>3</integer><real>2.5</real></array>
</dict></plist>)");
    ASSERT_TRUE(value);
    const QVariantMap map = value->toMap();
    EXPECT_EQ(map.value("CFBundleIdentifier").toString(), "test.trevalk.Sample");
    EXPECT_EQ(map.value("LSUIElement").toBool(), true);
    EXPECT_EQ(map.value("Sizes").toList(), (QVariantList{3ULL, 2.5}));
}

// A binary list whose UTF-16 string holds U+0000 (as a damaged or hostile Info.plist may)
// is read whole instead of stopping the program.
TEST(PropertyList, AStringHoldingANulCharacterIsReadWhole) {
    static const char bytes[] =
        "bplist00\xd1\x01\x02\x5c"
        "CFBundleName\x63\x00\xe9\x00\x00\x00\x62\x08\x0b\x18\x00\x00\x00\x00\x00\x00\x01\x01"
        "\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x1f";
    // Subtracting one from sizeof drops only the literal's terminating NUL; building from the char
    // pointer alone would stop at the first zero byte.
    const auto value = parsePropertyList(QByteArray(bytes, sizeof bytes - 1));
    ASSERT_TRUE(value);
    // An explicit length of three keeps the middle NUL in the expected string.
    EXPECT_EQ(value->toMap().value("CFBundleName").toString(), QString::fromUtf16(u"\u00e9\0b", 3));
}

TEST(PropertyList, AKeyHoldingANulCharacterIsReadWhole) {
    static const char bytes[] =
        "bplist00\xd1\x01\x02\x63\x00\xe9\x00\x00\x00\x62\x51\x78\x08\x0b\x12\x00\x00\x00\x00"
        "\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x14";
    const auto value = parsePropertyList(QByteArray(bytes, sizeof bytes - 1));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->toMap(), (QVariantMap{{QString::fromUtf16(u"\u00e9\0b", 3), "x"}}));
}

TEST(PropertyList, NothingOrGarbageIsNoList) {
    // An empty QByteArray and plain text both give an empty optional.
    EXPECT_FALSE(parsePropertyList({}));
    EXPECT_FALSE(parsePropertyList("not a property list"));
}

}  // namespace
