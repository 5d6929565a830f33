#include <gtest/gtest.h>

#include "Platform/Update/Version.h"

namespace {

struct VersionCase {
    const char* newer;
    const char* older;
};

// Each row: the first version is newer than the second.
const VersionCase orderedCases[] = {
    {"1.0.1", "1.0"},     // a longer version with a number is newer
    {"1.0", "1.0b1"},     // a longer version with text is a pre-release
    {"1.0", "1.0.0b1"},   // also behind zeros
    {"1.0b2", "1.0b1"},   // numbers after text compare too
    {"1.0rc1", "1.0b9"},  // text compares literally
    {"1.10", "1.9"},      // numerically, not as text
    {"2", "1.99.99"},     // the first part decides
    {"46", "45"},         // build numbers
    {"100", "99"},
    {"1.0.0", "1.0b1"},  // a separator beats text
    {"1.2", "1.1a"},
    {"20240102000000000001", "20240102000000000000"},  // longer than any integer type
    {"999", "\u0661\u0662\u0663"},  // only ASCII digits count as numbers; other digits are text
    {"1.2", "1.\u0661"},
    {"1.0", "1.0\uFF11"},  // a full-width digit after the number is text: a pre-release
};

TEST(VersionComparison, OrdersNewerAboveOlder) {
    for (const VersionCase& row : orderedCases) {
        EXPECT_TRUE(Platform::compareVersions(row.newer, row.older) > 0)
            << row.newer << " vs " << row.older;
        EXPECT_TRUE(Platform::compareVersions(row.older, row.newer) < 0)
            << row.older << " vs " << row.newer;
    }
}

TEST(VersionComparison, TreatsEquivalentVersionsAsEqual) {
    const std::pair<const char*, const char*> equalCases[] = {
        {"1.0", "1.0.0"},
        {"1.0", "1.0.0.0"},
        {"1.2", "1.2"},
        {"1.02", "1.2"},
        {"1.2-beta", "1.2"},
        {"1.2", "1.2-3"},
        {"", "0"},
        {"1.0 ", "1.0"},
        {"1.2.3-beta.4", "1.2.3-beta.5"},  // everything from the first '-' on is left out
    };
    for (const auto& [a, b] : equalCases) {
        EXPECT_TRUE(Platform::compareVersions(a, b) == 0) << a << " vs " << b;
        EXPECT_TRUE(Platform::compareVersions(b, a) == 0) << b << " vs " << a;
    }
}

}  // namespace
