/*
 * Checks the descriptor type used to build and read Apple events: four-character codes, one-based
 * list positions, reading one value as text, boolean and integer, records, a subroutine-call
 * event, printed descriptions and equality. Each test builds descriptors through the static
 * factories, changes them with insert and set calls, then reads them back, so the expected values
 * fix the conversion rules callers depend on.
 */
#include <gtest/gtest.h>

#include "Platform/Scripting/AppleEventDescriptor.h"

namespace {

using Platform::AppleEventDescriptor;
namespace DescType = Platform::DescType;

// The first character lands in the most significant byte, and fourCharCodeText turns a code back
// into the same four characters.
TEST(AppleEventDescriptor, FourCharacterCodesAreBigEndian) {
    EXPECT_EQ(Platform::fourCharCode("list"), 0x6C697374u);
    EXPECT_EQ(Platform::fourCharCodeText(Platform::fourCharCode("----")), "----");
    EXPECT_EQ(Platform::fourCharCodeText(Platform::EventCode::subroutineCall), "psbr");
}

// Inserting at 1 puts the item first, while both count + 1 and 0 append; after four inserts the
// valid indexes are 1 to 4, so 0 and 5 give nothing.
TEST(AppleEventDescriptor, ListPositionsCountFromOne) {
    auto list = AppleEventDescriptor::list();
    list.insertDescriptor(AppleEventDescriptor::text("b"), 1);
    list.insertDescriptor(AppleEventDescriptor::text("a"), 1);  // before b
    list.insertDescriptor(AppleEventDescriptor::text("c"), 3);  // count + 1 appends
    list.insertDescriptor(AppleEventDescriptor::text("d"), 0);  // 0 appends too
    ASSERT_EQ(list.numberOfItems(), 4);
    EXPECT_EQ(list.atIndex(1)->stringValue(), "a");
    EXPECT_EQ(list.atIndex(2)->stringValue(), "b");
    EXPECT_EQ(list.atIndex(3)->stringValue(), "c");
    EXPECT_EQ(list.atIndex(4)->stringValue(), "d");
    EXPECT_FALSE(list.atIndex(0));
    EXPECT_FALSE(list.atIndex(5));
    EXPECT_EQ(list.descriptorType(), DescType::list);
}

// Inserting into a text descriptor is ignored rather than turning it into a list, so it still
// reports no items.
TEST(AppleEventDescriptor, OnlyListsHaveItems) {
    auto text = AppleEventDescriptor::text("abc");
    text.insertDescriptor(AppleEventDescriptor::int32(1), 1);
    EXPECT_EQ(text.numberOfItems(), 0);
    EXPECT_FALSE(text.atIndex(1));
}

// One table row: a descriptor and the text, boolean and integer forms it should yield, where
// nullopt means that form cannot be read.
struct Reading {
    const char* name;
    AppleEventDescriptor descriptor;
    std::optional<QString> text;
    std::optional<bool> boolean;
    std::optional<std::int32_t> integer;
};

class Readings : public ::testing::TestWithParam<Reading> {};

TEST_P(Readings, ReadTheirTextBooleanAndIntegerForms) {
    const Reading& r = GetParam();
    EXPECT_EQ(r.descriptor.stringValue(), r.text);
    EXPECT_EQ(r.descriptor.booleanValue(), r.boolean);
    EXPECT_EQ(r.descriptor.int32Value(), r.integer);
}

// Text reads as an integer or boolean only when its characters spell one, any nonzero integer
// reads as true, a double gives an integer only when whole (3.0 gives 3, 0.15 gives none), and
// null and lists give no form; the name field becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    AppleEventDescriptor, Readings,
    ::testing::Values(
        Reading{"Text", AppleEventDescriptor::text("hello"), "hello", std::nullopt, std::nullopt},
        Reading{"NumericText", AppleEventDescriptor::text("42"), "42", std::nullopt, 42},
        Reading{"TrueText", AppleEventDescriptor::text("true"), "true", true, std::nullopt},
        Reading{"True", AppleEventDescriptor::boolean(true), "true", true, 1},
        Reading{"False", AppleEventDescriptor::boolean(false), "false", false, 0},
        Reading{"Integer", AppleEventDescriptor::int32(-7), "-7", true, -7},
        Reading{"Zero", AppleEventDescriptor::int32(0), "0", false, 0},
        Reading{"WholeDouble", AppleEventDescriptor::real(3.0), "3", std::nullopt, 3},
        Reading{"Fraction", AppleEventDescriptor::real(0.15), "0.15", std::nullopt, std::nullopt},
        Reading{"Null", AppleEventDescriptor::null(), std::nullopt, std::nullopt, std::nullopt},
        Reading{"List", AppleEventDescriptor::list(), std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting an existing label replaces its value in place, so name keeps first position and the
// count stays 2; text prints with its type code, integers bare.
TEST(AppleEventDescriptor, RecordsKeepFieldsInOrder) {
    auto record = AppleEventDescriptor::record();
    record.setDescriptor("name", AppleEventDescriptor::text("x"));
    record.setDescriptor("count", AppleEventDescriptor::int32(2));
    record.setDescriptor("name", AppleEventDescriptor::text("y"));
    EXPECT_EQ(record.numberOfItems(), 2);
    EXPECT_EQ(record.descriptorForLabel("name")->stringValue(), "y");
    EXPECT_FALSE(record.descriptorForLabel("other"));
    EXPECT_EQ(record.description(), "{ name:'utxt'(\"y\"), count:2 }");
}

// The handler name goes under the subroutine-name keyword and the arguments as a list under the
// direct object; the description prints class and ID, then the parameters in the order they were
// set.
TEST(AppleEventDescriptor, SubroutineEventCarriesNameAndArguments) {
    auto event = AppleEventDescriptor::appleEvent(Platform::EventCode::appleScriptClass,
                                                  Platform::EventCode::subroutineCall, -1, 0);
    event.setParam(Platform::Keyword::subroutineName,
                   AppleEventDescriptor::text("runWithVariables"));
    auto arguments = AppleEventDescriptor::list();
    arguments.insertDescriptor(AppleEventDescriptor::text("1"), 1);
    event.setParam(Platform::Keyword::directObject, arguments);

    EXPECT_TRUE(event.isAppleEvent());
    EXPECT_EQ(event.eventClass(), Platform::fourCharCode("ascr"));
    EXPECT_EQ(event.eventID(), Platform::fourCharCode("psbr"));
    EXPECT_EQ(event.returnID(), -1);
    EXPECT_EQ(event.transactionID(), 0);
    EXPECT_EQ(event.paramForKeyword(Platform::Keyword::subroutineName)->stringValue(),
              "runWithVariables");
    EXPECT_EQ(event.paramForKeyword(Platform::Keyword::directObject), arguments);
    EXPECT_FALSE(event.paramForKeyword(Platform::Keyword::errorNumber));
    EXPECT_EQ(event.description(),
              "'ascr'\\'psbr'{ 'snam':'utxt'(\"runWithVariables\"), '----':[ 'utxt'(\"1\") ] }");
}

// Booleans and null print as bare quoted codes, texts and doubles as their type code with the
// value in parentheses, and quotes inside text get a backslash.
TEST(AppleEventDescriptor, PrintedFormOfAResultList) {
    auto list = AppleEventDescriptor::list();
    list.insertDescriptor(AppleEventDescriptor::boolean(true), 1);
    list.insertDescriptor(AppleEventDescriptor::text(""), 2);
    list.insertDescriptor(AppleEventDescriptor::text("say \"hi\""), 3);
    list.insertDescriptor(AppleEventDescriptor::real(2.5), 4);
    list.insertDescriptor(AppleEventDescriptor::null(), 5);
    EXPECT_EQ(list.description(),
              "[ 'true', 'utxt'(\"\"), 'utxt'(\"say \\\"hi\\\"\"), 'doub'(2.5), 'null' ]");
    EXPECT_EQ(AppleEventDescriptor::list().description(), "[ ]");
}

// Text "1" and integer 1 differ, so equality checks the descriptor type and not just the printed
// value.
TEST(AppleEventDescriptor, EqualityComparesTypeAndContent) {
    EXPECT_EQ(AppleEventDescriptor::text("a"), AppleEventDescriptor::text("a"));
    EXPECT_NE(AppleEventDescriptor::text("1"), AppleEventDescriptor::int32(1));
    EXPECT_NE(AppleEventDescriptor::boolean(true), AppleEventDescriptor::boolean(false));
}

}  // namespace
