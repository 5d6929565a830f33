/*
 * Runs handlers from a fixed script that uses the Foundation bridge, to check how script values
 * cross into Foundation objects and back: JSON writing, a dictionary round trip, text splitting
 * and an unknown message. Each test passes values to one handler through call and compares the
 * value returned or the error raised.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ScriptTestSupport.h"

namespace {

using namespace Platform;

// The JSON helpers as the runner's template writes them, over the three bridged classes.
const char* const bridgeScript = R"(use AppleScript version "2.4"
use scripting additions
use framework "Foundation"
property CA : a reference to current application
property NSJSONSerialization : a reference to CA's NSJSONSerialization
property NSMutableDictionary : a reference to CA's NSMutableDictionary
property NSString : a reference to CA's NSString
on jsonStringify(dataStructure) --> String
	set currentApp to current application
	set utf8 to NSUTF8StringEncoding of currentApp
	set jsonData to NSJSONSerialization's dataWithJSONObject:dataStructure options:5 |error|:(missing value)
	set jsonString to NSString's alloc()'s initWithData:jsonData encoding:utf8
	return jsonString as text
end jsonStringify
on recordThroughDictionary(theRecord)
	set dict to NSMutableDictionary's dictionaryWithDictionary:theRecord
	repeat with theKey in (dict's allKeys() as list)
		set theValue to (dict's objectForKey:theKey)
		if theValue is 1 then
			(dict's setObject:(missing value) forKey:theKey)
		end if
	end repeat
	(dict's setObject:"new" forKey:"added")
	return dict as record
end recordThroughDictionary
on splitString(theText, theDelimiter)
	return ((NSString's stringWithString:theText)'s componentsSeparatedByString:theDelimiter) as list
end splitString
)";

// Runs the bridge script with the named handler and its arguments and returns what that handler
// returns.
ScriptValue call(const QString& handler, const ScriptList& arguments) {
    return ScriptTest::run(QString::fromUtf8(bridgeScript), handler, arguments);
}

// Missing value is written as JSON null, the nested record becomes an object and the empty list an
// empty array; the forward slash comes out escaped as \/ and the output is pretty printed with
// two-space indents.
TEST(FoundationBridge, SerialisesValuesAsJson) {
    const ScriptValue json = call(
        "jsonStringify",
        {ScriptValue(ScriptList{ScriptValue("a \"quoted\" / back\\slash\n"), ScriptValue::missing(),
                                ScriptValue(1), ScriptValue(2.5), ScriptValue(true),
                                ScriptValue(ScriptFields{{"key", ScriptValue("caf\u00E9")}}),
                                ScriptValue(ScriptList{})})});
    ASSERT_TRUE(json.isText());
    // Pretty printed, as options 5 ask.
    EXPECT_TRUE(json.text().startsWith("[\n  \"a \\\"quoted\\\" \\/ back\\\\slash\\n\",\n"))
        << json.text().toStdString();
    const QJsonArray array = QJsonDocument::fromJson(json.text().toUtf8()).array();
    EXPECT_EQ(array, (QJsonArray{"a \"quoted\" / back\\slash\n", QJsonValue(), 1, 2.5, true,
                                 QJsonObject{{"key", "caf\u00E9"}}, QJsonArray{}}));
}

// A lone text is neither array nor object, so writing it needs the fragments option, which options
// 5 includes alongside pretty printing.
TEST(FoundationBridge, WritesFragmentsWithOption4) {
    EXPECT_EQ(call("jsonStringify", {ScriptValue("plain")}).text(), "\"plain\"");
}

// Null, unlike missing value, has no JSON form, so the Foundation write fails and the failure
// reaches the script as error -10000.
TEST(FoundationBridge, RefusesValuesJsonCannotHold) {
    const auto error = ScriptTest::errorOf([] { call("jsonStringify", {ScriptValue::null()}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), -10000);
    EXPECT_TRUE(error->message().contains("Invalid type in JSON write"));
}

// The field holding 1 becomes missing value instead of disappearing, the untouched field keeps 2,
// and the added key comes after the original ones when the dictionary turns back into a record.
TEST(FoundationBridge, DictionaryRoundTripsARecord) {
    const ScriptValue record =
        call("recordThroughDictionary",
             {ScriptValue(ScriptFields{{"one", ScriptValue(1)}, {"two", ScriptValue(2)}})});
    EXPECT_EQ(record.printed(), "{one:missing value, two:2, added:\"new\"}");
}

// Splitting "a, b,, c" at ", " leaves the comma not followed by a space inside "b,", and an empty
// separator returns the whole text as one item.
TEST(FoundationBridge, SplitsTextAtASeparator) {
    EXPECT_EQ(call("splitString", {ScriptValue("a, b,, c"), ScriptValue(", ")}).printed(),
              "{\"a\", \"b,\", \"c\"}");
    EXPECT_EQ(call("splitString", {ScriptValue("abc"), ScriptValue("")}).printed(), "{\"abc\"}");
}

// The bridge treats description as a message it does not know, so the call fails with -1708 rather
// than returning text.
TEST(FoundationBridge, UnknownMessagesAreNotUnderstood) {
    const auto error = ScriptTest::runError(
        "use framework \"Foundation\"\nreturn current application's NSString's |description|()");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), -1708);
}

}  // namespace
