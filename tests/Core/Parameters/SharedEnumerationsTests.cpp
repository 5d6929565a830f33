/*
 * Checks the shared parameter enumerations through Platform's generic enum helpers: type display
 * names, raw values and display texts in the order offered, exact raw-value lookup, and the
 * seconds a delay stands for. A local enumeration, OddDelay, gets its own definition and is opted
 * in as a double enum. It shows that doubleValue reads 0 when a raw value is not a number.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "Core/Parameters/ErrorHandlingSelection.h"
#include "Core/Parameters/PostActionDelay.h"
#include "Core/Parameters/StringFilterEnum.h"
#include "Core/Parameters/WindowTypeSelection.h"

namespace {

// "raw=display" for every case, in the order offered.
template <class E>
QStringList casesOf() {
    // Cases come from allCases in the order offered, one "raw=display" string each.
    QStringList cases;
    for (E value : Platform::allCases<E>())
        cases << Platform::rawValue(value) + "=" + Platform::caseDisplay(value);
    return cases;
}

}  // namespace

TEST(SharedEnumerations, TypeDisplaysRawValuesDisplaysAndOrder) {
    EXPECT_EQ(Platform::typeDisplay<WindowTypeSelection>(), "Window Type");
    EXPECT_EQ(
        casesOf<WindowTypeSelection>(),
        (QStringList{"noFiltering=no", "standard=standard window", "floating=floating window"}));

    EXPECT_EQ(Platform::typeDisplay<StringFilterEnum>(), "String filter");
    EXPECT_EQ(casesOf<StringFilterEnum>(),
              (QStringList{"isExactly=is", "contains=contains", "beginsWith=begins with",
                           "endsWith=ends with", "regex=matches regular expression"}));

    EXPECT_EQ(Platform::typeDisplay<ErrorHandlingSelection>(), "Error handling option");
    EXPECT_EQ(casesOf<ErrorHandlingSelection>(),
              (QStringList{"raiseError=stop and raise error", "returnNothing=return no value"}));

    EXPECT_EQ(Platform::typeDisplay<PostActionDelay>(), "Delay between keystrokes");
    EXPECT_EQ(casesOf<PostActionDelay>(),
              (QStringList{"0.0=no pause", "0.2=0.2 secs", "0.5=0.5 secs", "1.0=1.0 secs",
                           "1.5=1.5 secs", "2.0=2.0 secs", "3.0=3.0 secs", "4.0=4.0 secs"}));
}

// Lookup needs the exact raw text. A different spelling of the number ("0.20", ".2"), a trailing
// space, the case's identifier "s0_2", a change of letter case and a display text all give
// nothing.
TEST(SharedEnumerations, OnlyExactRawValuesMakeACase) {
    EXPECT_EQ(Platform::enumFromRawValue<PostActionDelay>("0.2"), PostActionDelay::s0_2);
    for (const char* text : {"0.20", ".2", "0", "0.2 ", "s0_2"})
        EXPECT_EQ(Platform::enumFromRawValue<PostActionDelay>(text), std::nullopt) << text;
    EXPECT_EQ(Platform::enumFromRawValue<StringFilterEnum>("regex"), StringFilterEnum::regex);
    EXPECT_EQ(Platform::enumFromRawValue<StringFilterEnum>("Regex"), std::nullopt);
    EXPECT_EQ(Platform::enumFromRawValue<WindowTypeSelection>("floating"),
              WindowTypeSelection::floating);
    EXPECT_EQ(Platform::enumFromRawValue<ErrorHandlingSelection>("raise error"), std::nullopt);
}

// Each delay's seconds are the number its raw value reads as: raw "1.5" gives 1.5, and "0.0" gives
// 0.
TEST(SharedEnumerations, PostActionDelayGivesItsSeconds) {
    struct Row {
        PostActionDelay delay;
        double seconds;
    };
    const Row rows[] = {{PostActionDelay::none, 0},   {PostActionDelay::s0_2, 0.2},
                        {PostActionDelay::s0_5, 0.5}, {PostActionDelay::s1_0, 1.0},
                        {PostActionDelay::s1_5, 1.5}, {PostActionDelay::s2_0, 2.0},
                        {PostActionDelay::s3_0, 3.0}, {PostActionDelay::s4_0, 4.0}};
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(doubleValue(row.delay), row.seconds)
            << Platform::rawValue(row.delay).toStdString();
}

namespace {
// A conforming enumeration whose raw values are not all numbers.
enum class OddDelay { half, never };
// Found through the TypeTag overload, the definition is built once. It holds the type's display
// name, then each case with its raw value and display text.
const Platform::AppEnumDefinition<OddDelay>& appEnumDefinition(Platform::TypeTag<OddDelay>) {
    static const Platform::AppEnumDefinition<OddDelay> definition{
        "Odd delay", {{OddDelay::half, "0.5", "half"}, {OddDelay::never, "never", "never"}}};
    return definition;
}
}  // namespace

// Opting OddDelay in lets doubleValue accept it. The static_asserts below show that
// PostActionDelay satisfies DoubleAppEnum and WindowTypeSelection does not.
template <>
inline constexpr bool conformsToDoubleAppEnum<OddDelay> = true;

// Raw "0.5" reads as 0.5, and the non-numeric "never" reads as 0.
TEST(SharedEnumerations, DoubleAppEnumReadsZeroWhenTheRawValueIsNoNumber) {
    EXPECT_DOUBLE_EQ(doubleValue(OddDelay::half), 0.5);
    EXPECT_DOUBLE_EQ(doubleValue(OddDelay::never), 0);
    static_assert(DoubleAppEnum<PostActionDelay>);
    static_assert(!DoubleAppEnum<WindowTypeSelection>);
}
