#include <gtest/gtest.h>

#include <QStringList>
#include <stop_token>
#include <utility>

#include "Core/Services/StreamSafeNormalization.h"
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
        // The empty text is found at the start of every text, an empty one included.
        {"", TextMatch::beginsWith, "", sensitive, true},
        {"", TextMatch::endsWith, "", sensitive, true},
        {"", TextMatch::contains, "", insensitive, true},
        {"", TextMatch::beginsWith, "S", sensitive, false},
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
    EXPECT_TRUE(
        comparison.matches(ComparableText(cafeComposed.toUpper() + " noir", Qt::CaseInsensitive)));
    EXPECT_FALSE(comparison.matches(ComparableText("Tea", Qt::CaseInsensitive)));
}

// Titles another application may choose to make normalising slow: a letter followed by marks of
// three classes that must be sorted, a vowel sign that decomposes into two marks, and
// precomposed letters after a mark that makes the normaliser decompose them all.
QString repeated(const QString& piece, int times) {
    return piece.repeated(times);
}
const QString mixedMarks = QString::fromUtf8("\u0301\u0323\u0334");

struct HostileTitle {
    const char* name;
    QString title;
};

std::vector<HostileTitle> hostileTitles() {
    return {
        {"mixed marks", "a" + repeated(mixedMarks, 6'667)},
        {"decomposing vowel signs",
         QString::fromUtf8("\u0f40") + repeated(QString::fromUtf8("\u0f73"), 20'000)},
        {"precomposed letters",
         QString::fromUtf8("x\u0344") + repeated(QString::fromUtf8("\u00e9"), 20'000)},
    };
}

TEST(TextComparison, LongHostileTitlesCompareRight) {
    for (const auto& [name, body] : hostileTitles()) {
        SCOPED_TRACE(name);
        const QString title = "Report " + body + " draft";
        const ComparableText sensitive(title, Qt::CaseSensitive);
        const ComparableText insensitive(title, Qt::CaseInsensitive);
        ASSERT_TRUE(sensitive.isComplete());
        const auto matches = [&](TextMatch match, const QString& wanted,
                                 Qt::CaseSensitivity caseSensitivity) {
            return TextComparison(wanted, match, caseSensitivity)
                .matches(caseSensitivity == Qt::CaseSensitive ? sensitive : insensitive);
        };
        EXPECT_TRUE(matches(TextMatch::equals, title, Qt::CaseSensitive));
        EXPECT_TRUE(matches(TextMatch::equals, title.toUpper(), Qt::CaseInsensitive));
        EXPECT_FALSE(matches(TextMatch::equals, title.chopped(1), Qt::CaseSensitive));
        EXPECT_TRUE(matches(TextMatch::beginsWith, "Report ", Qt::CaseSensitive));
        EXPECT_TRUE(matches(TextMatch::endsWith, " DRAFT", Qt::CaseInsensitive));
        EXPECT_TRUE(matches(TextMatch::contains, body + " dr", Qt::CaseSensitive));
        EXPECT_FALSE(matches(TextMatch::contains, "Report draft", Qt::CaseSensitive));
    }
}

TEST(TextComparison, ALongRunOfMarksKeepsItsCharacterAndItsEquivalentForms) {
    const QString title = "a" + repeated(mixedMarks, 6'667);
    const ComparableText comparable(title, Qt::CaseSensitive);
    // The letter carries all the marks: it is no match on its own, nor with some of them.
    EXPECT_FALSE(TextComparison("a", TextMatch::beginsWith, Qt::CaseSensitive).matches(comparable));
    EXPECT_FALSE(TextComparison("a" + mixedMarks, TextMatch::contains, Qt::CaseSensitive)
                     .matches(comparable));
    // Marks in another canonical order within the first thirty are the same text.
    QString reordered = title;
    std::swap(reordered[1], reordered[2]);
    EXPECT_TRUE(
        TextComparison(reordered, TextMatch::equals, Qt::CaseSensitive).matches(comparable));
}

// Real-world titles, short and long (long ones are normalised in pieces), in the form the
// platform's normaliser gives them.
TEST(TextComparison, RealWorldTitlesTakeThePlatformsComposedForm) {
    const QStringList titles = {
        "Inbox (3) \u2014 Mail",
        QString::fromUtf8("Ti\u00ea\u0300ng Vi\u00ea\u0323t va\u0300 ca\u0301c da\u0302\u0301u"),
        QString::fromUtf8("\ud55c\uad6d\uc5b4 \u1112\u1161\u11ab\u1100\u116e\u11a8"),
        QString::fromUtf8("\u0939\u093f\u0928\u094d\u0926\u0940 \u0995\u09c7\u09be\u09a8"),
        QString::fromUtf8("\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u0645\u064e\u0631\u0652"),
        QString::fromUtf8(
            "\u1f00\u0345 \u212b \u0f40\u0f73 \u0071\u0307\u0323 \U0001F44D\U0001F3FD"),
        "Z" + QString::fromUtf8("\u0336\u0317\u0353\u034e\u0301\u0308").repeated(4) + "algo",
    };
    for (const QString& title : titles) {
        for (const QString& text : {title, title.repeated(100)}) {
            SCOPED_TRACE(text.left(40).toStdString());
            EXPECT_EQ(ComparableText(text, Qt::CaseSensitive).form(),
                      text.normalized(QString::NormalizationForm_C));
        }
    }
}

// Thirty combining marks in a row are sorted as the platform sorts them; a made-up thirty-first
// starts a run of its own, so reordering across it is another text.
TEST(TextComparison, CanonicalOrderHoldsWithinThirtyMarksInARow) {
    const QString acute = QString::fromUtf8("\u0301");
    const QString dotBelow = QString::fromUtf8("\u0323");
    for (const int marks : {StreamSafeNormalization::maxNonStartersInARow,
                            StreamSafeNormalization::maxNonStartersInARow + 1}) {
        SCOPED_TRACE(marks);
        const QString title = "x" + acute.repeated(marks - 1) + dotBelow;
        const QString sorted = "x" + dotBelow + acute.repeated(marks - 1);
        EXPECT_EQ(textMatches(title, TextMatch::equals, sorted, Qt::CaseSensitive),
                  marks == StreamSafeNormalization::maxNonStartersInARow);
        EXPECT_TRUE(textMatches(title, TextMatch::equals, title, Qt::CaseSensitive));
    }
}

// Vowel signs that compose with each other and no letter between them leave no place to split:
// such a text is cut after 1,024 characters, and composition does not reach across the cut.
TEST(TextComparison, APieceWithNoPlaceToSplitIsCutAtItsLongest) {
    const QString pair = QString::fromUtf8("\u09c7\u09be");
    const QString whole = pair.repeated(StreamSafeNormalization::maxPieceLength / 2);
    ASSERT_EQ(whole.size(), StreamSafeNormalization::maxPieceLength);
    EXPECT_EQ(ComparableText(whole, Qt::CaseSensitive).form(),
              whole.normalized(QString::NormalizationForm_C));
    // One more character in front: the cut falls inside the last pair.
    const QString onePast = QString::fromUtf8("\u09be") + whole;
    EXPECT_NE(ComparableText(onePast, Qt::CaseSensitive).form(),
              onePast.normalized(QString::NormalizationForm_C));
}

TEST(TextComparison, AStopEndsThePreparationOfALongTitle) {
    std::stop_source stop;
    stop.request_stop();
    for (const auto& [name, title] : hostileTitles()) {
        SCOPED_TRACE(name);
        const ComparableText stopped(title, Qt::CaseSensitive, stop.get_token());
        EXPECT_FALSE(stopped.isComplete());
        EXPECT_FALSE(TextComparison(title, TextMatch::equals, Qt::CaseSensitive).matches(stopped));
    }
}

}  // namespace
