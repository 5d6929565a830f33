#include <gtest/gtest.h>

#include "Core/Services/TextComparison.h"

namespace {

struct Case {
    QString text;
    TextMatch match;
    QString wanted;
    Qt::CaseSensitivity caseSensitivity;
    bool expected;
};

const QString cafeComposed = QString::fromUtf8("Caf\u00e9");
const QString cafeDecomposed = QString::fromUtf8("Cafe\u0301");

TEST(TextComparison, ComparesCanonicallyEquivalentForms) {
    constexpr auto sensitive = Qt::CaseSensitive;
    constexpr auto insensitive = Qt::CaseInsensitive;
    const std::vector<Case> cases = {
        // The four ways, with and without case.
        {"Save As", TextMatch::equals, "Save As", sensitive, true},
        {"Save As", TextMatch::equals, "save as", sensitive, false},
        {"Save As", TextMatch::equals, "SAVE AS", insensitive, true},
        {"Save As", TextMatch::equals, "Save", sensitive, false},
        {"Save As", TextMatch::beginsWith, "Save", sensitive, true},
        {"Save As", TextMatch::beginsWith, "save", sensitive, false},
        {"Save As", TextMatch::beginsWith, "save", insensitive, true},
        {"Save As", TextMatch::beginsWith, "As", sensitive, false},
        {"Save As", TextMatch::endsWith, "As", sensitive, true},
        {"Save As", TextMatch::endsWith, "AS", sensitive, false},
        {"Save As", TextMatch::endsWith, "AS", insensitive, true},
        {"Save As", TextMatch::endsWith, "Save", sensitive, false},
        {"Save As", TextMatch::contains, "ve A", sensitive, true},
        {"Save As", TextMatch::contains, "VE A", sensitive, false},
        {"Save As", TextMatch::contains, "VE A", insensitive, true},
        {"Save As", TextMatch::contains, "Saved", sensitive, false},
        // The empty text.
        {"", TextMatch::equals, "", sensitive, true},
        {"Save", TextMatch::equals, "", sensitive, false},
        {"Save", TextMatch::beginsWith, "", sensitive, true},
        {"Save", TextMatch::endsWith, "", insensitive, true},
        {"Save", TextMatch::contains, "", sensitive, true},
        // A precomposed letter and its decomposed form are the same text, either way round.
        {cafeDecomposed, TextMatch::equals, cafeComposed, sensitive, true},
        {cafeComposed, TextMatch::equals, cafeDecomposed, sensitive, true},
        {cafeDecomposed.toUpper(), TextMatch::equals, cafeComposed, insensitive, true},
        {cafeDecomposed.toUpper(), TextMatch::equals, cafeComposed, sensitive, false},
        {cafeDecomposed + " au lait", TextMatch::beginsWith, cafeComposed, sensitive, true},
        {"Un " + cafeComposed, TextMatch::endsWith, cafeDecomposed, sensitive, true},
        {"Le " + cafeDecomposed + " noir", TextMatch::contains, QString::fromUtf8("\u00e9 n"),
         sensitive, true},
        // An accented letter is one character: its base letter alone is not part of it.
        {cafeComposed, TextMatch::contains, "Cafe", sensitive, false},
        {cafeDecomposed, TextMatch::endsWith, "e", sensitive, false},
        // Combining marks in either order; singletons such as the ohm and angstrom signs.
        {QString::fromUtf8("a\u0323\u0307"), TextMatch::equals, QString::fromUtf8("a\u0307\u0323"),
         sensitive, true},
        {QString::fromUtf8("10 \u2126"), TextMatch::endsWith, QString::fromUtf8("\u03a9"),
         sensitive, true},
        {QString::fromUtf8("\u212b"), TextMatch::equals, QString::fromUtf8("\u00e5"), insensitive,
         true},
        // Compatibility forms are other texts.
        {QString::fromUtf8("\ufb01le"), TextMatch::equals, "file", sensitive, false},
        {QString::fromUtf8("Open\u2026"), TextMatch::endsWith, "...", sensitive, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textMatches(c.text, c.match, c.wanted, c.caseSensitivity), c.expected)
            << c.text.toStdString() << " / " << c.wanted.toStdString() << " / " << int(c.match)
            << " / " << int(c.caseSensitivity);
}

TEST(TextComparison, APreparedComparisonMatchesLikeTheOneOff) {
    const TextComparison comparison(cafeDecomposed, TextMatch::beginsWith, Qt::CaseInsensitive);
    EXPECT_TRUE(comparison.matches(cafeComposed.toUpper() + " noir"));
    EXPECT_FALSE(comparison.matches("Tea"));
}

}  // namespace
