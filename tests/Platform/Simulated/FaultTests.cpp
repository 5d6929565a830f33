/*
 * Checks how a simulated desktop injects faults into accessibility calls. Each application may
 * carry a "faults" list, and an entry matches an element path, or "*", together with an attribute,
 * or "*". An entry can force an error status, replace a read value, or make a window number
 * unreadable. Other tests cover the accessibility permission gate, stale or null elements, and the
 * per-kind call counters with their reset. A fixture helper fills one desktop template with the
 * permission flag and the fault list for each test.
 */
#include <gtest/gtest.h>

#include "Platform/Accessibility/Accessibility.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;

class FaultTest : public TestSupport::SimulatedDesktopFixture {
protected:
    // %1 sets the accessibility permission and %2 is inserted as raw JSON into com.example.mail
    // only. com.example.other carries no faults, so it shows that faults stay within their
    // application.
    void load(const char* faults, bool trusted = true) {
        loadDesktop(QString(R"({
          "permissions": { "accessibility": %1 },
          "applications": [
            { "bundleIdentifier": "com.example.mail", "running": true, "pid": 512,
              "windows": [ { "number": 77, "title": "Inbox", "children": [
                { "role": "AXButton", "title": "Send" } ] },
                           { "number": 78, "title": "Drafts" } ],
              "menuBar": [ { "title": "Edit", "items": [ { "title": "Copy" } ] } ],
              "faults": %2 },
            { "bundleIdentifier": "com.example.other", "running": true, "pid": 600,
              "windows": [ { "number": 90, "title": "Other" } ] } ] })")
                        .arg(trusted ? "true" : "false", faults));
    }
    // The value is copied out whatever the status, so callers that pass out should check the
    // status first.
    AXError read(const QString& path, const QString& attribute, AXValue* out = nullptr) {
        AXValue value;
        const AXError status = axCopyAttributeValue(element(path), attribute, value);
        if (out) *out = value;
        return status;
    }
};

// The test expects -25204 to surface as cannotComplete and -25200 as failure. A fault matches only
// its own element and attribute pair, and a write refused by a fault is not journaled.
TEST_F(FaultTest, AnErrorFaultAnswersItsStatusForReadsAndWrites) {
    load(R"([{ "element": "window:77", "attribute": "AXTitle", "error": -25204 },
             { "element": "window:77", "attribute": "AXPosition", "error": -25200 }])");
    EXPECT_EQ(read("window:77", "AXTitle"), AXError::cannotComplete);
    EXPECT_EQ(read("window:78", "AXTitle"), AXError::success);
    EXPECT_EQ(read("window:77", "AXSize"), AXError::success);
    EXPECT_EQ(axSetAttributeValue(element("window:77"), "AXPosition", axValueCreatePoint({1, 2})),
              AXError::failure);
    EXPECT_TRUE(events("set").isEmpty());
}

// Value faults make reads succeed with the given JSON turned into an AXValue: a string, an integer
// as int64, or null as an empty AXValue. Fault paths omit the application, so "menu:Edit/Copy"
// matches "menu:com.example.mail:Edit/Copy".
TEST_F(FaultTest, AValueFaultAnswersAValueOfTheWrongType) {
    load(R"([{ "element": "window:77", "attribute": "AXMinimized", "value": "not a Boolean" },
             { "element": "window:77/button:Send", "attribute": "AXTitle", "value": 42 },
             { "element": "menu:Edit/Copy", "attribute": "AXTitle", "value": null }])");
    AXValue value;
    EXPECT_EQ(read("window:77", "AXMinimized", &value), AXError::success);
    EXPECT_EQ(value, AXValue(QString("not a Boolean")));
    EXPECT_EQ(read("window:77/button:Send", "AXTitle", &value), AXError::success);
    EXPECT_EQ(value, AXValue(std::int64_t(42)));
    EXPECT_EQ(read("menu:com.example.mail:Edit/Copy", "AXTitle", &value), AXError::success);
    EXPECT_EQ(value, AXValue());
    // Writes still work; only reads lie.
    EXPECT_EQ(axSetAttributeValue(element("window:77"), "AXMinimized", true), AXError::success);
}

// An "unreadable" window number makes axGetWindow answer failure, or the fault's error when one is
// given. Attribute reads on that window still work, and window 90 in the other application returns
// its number.
TEST_F(FaultTest, AnUnreadableWindowNumber) {
    load(R"([{ "element": "window:77", "windowNumber": "unreadable" },
             { "element": "window:78", "windowNumber": "unreadable", "error": -25204 }])");
    std::uint32_t number = 0;
    EXPECT_EQ(axGetWindow(element("window:77"), number), AXError::failure);
    EXPECT_EQ(axGetWindow(element("window:78"), number), AXError::cannotComplete);
    EXPECT_EQ(read("window:77", "AXTitle"), AXError::success);
    EXPECT_EQ(axGetWindow(element("window:90"), number), AXError::success);
    EXPECT_EQ(number, 90u);
}

// "app" addresses only the application element; "*" covers every attribute on it, including
// writes, while its windows stay unaffected.
TEST_F(FaultTest, AStarAttributeCoversEveryCallOnTheElement) {
    load(R"([{ "element": "app", "attribute": "*", "error": -25204 }])");
    EXPECT_EQ(read("app:com.example.mail", "AXWindows"), AXError::cannotComplete);
    EXPECT_EQ(read("app:com.example.mail", "AXMenuBar"), AXError::cannotComplete);
    EXPECT_EQ(read("window:77", "AXTitle"), AXError::success);
    EXPECT_EQ(axSetAttributeValue(element("app:com.example.mail"), "AXFrontmost", true),
              AXError::cannotComplete);
}

// Element "*" covers every element of com.example.mail, including actions and window numbers. A
// press blocked this way is not journaled, and window 90 in the other application still reads
// normally.
TEST_F(FaultTest, AStarElementCoversTheWholeApplication) {
    load(R"([{ "element": "*", "attribute": "*", "error": -25204 }])");
    EXPECT_EQ(read("window:77/button:Send", "AXRole"), AXError::cannotComplete);
    EXPECT_EQ(axPerformAction(element("window:77/button:Send"), "AXPress"),
              AXError::cannotComplete);
    std::uint32_t number = 0;
    EXPECT_EQ(axGetWindow(element("window:77"), number), AXError::cannotComplete);
    EXPECT_EQ(read("window:90", "AXTitle"), AXError::success);
    EXPECT_TRUE(events("press").isEmpty());
}

// Without permission, axIsProcessTrusted reports false and an application element can still be
// made. Every read, write, action and window lookup then answers apiDisabled, the system-wide
// element included, and the refused write leaves the window unminimized.
TEST_F(FaultTest, WithoutAccessibilityEveryCallIsRefused) {
    load("[]", false);
    EXPECT_FALSE(axIsProcessTrusted());
    const AXElement app = axApplicationElement(512);
    EXPECT_FALSE(app.isNull());
    AXValue value;
    EXPECT_EQ(axCopyAttributeValue(app, "AXRole", value), AXError::apiDisabled);
    EXPECT_EQ(axSetAttributeValue(element("window:77"), "AXMinimized", true), AXError::apiDisabled);
    EXPECT_EQ(axPerformAction(element("window:77/button:Send"), "AXPress"), AXError::apiDisabled);
    std::uint32_t number = 0;
    EXPECT_EQ(axGetWindow(element("window:77"), number), AXError::apiDisabled);
    EXPECT_EQ(axCopyAttributeValue(accessibilityProvider()->systemWideElement(), "AXRole", value),
              AXError::apiDisabled);
    EXPECT_EQ(window(77)["minimized"], false);
}

// An unknown pid still yields elements that compare equal but answer invalidUIElement, while a
// default-constructed element answers illegalArgument.
TEST_F(FaultTest, ElementsOfUnknownProcessesAreInvalid) {
    load("[]");
    AXValue value;
    EXPECT_EQ(axCopyAttributeValue(axApplicationElement(4242), "AXRole", value),
              AXError::invalidUIElement);
    EXPECT_EQ(axApplicationElement(4242), axApplicationElement(4242));
    EXPECT_EQ(axCopyAttributeValue(AXElement(), "AXRole", value), AXError::illegalArgument);
}

// Only the explicit axApplicationElement call counts as applicationElement; the element() lookups
// used for the other calls add nothing. A copy of the unknown AXNothing attribute still counts, so
// the total is 1+2+1+1+1+1 = 7.
TEST_F(FaultTest, CallsAreCountedPerKindAndCanBeReset) {
    load("[]");
    const AXElement app = axApplicationElement(512);
    AXValue value;
    axCopyAttributeValue(app, "AXWindows", value);
    axCopyAttributeValue(app, "AXNothing", value);
    axSetAttributeValue(element("window:77"), "AXMinimized", true);
    axPerformAction(element("window:77"), "AXRaise");
    std::uint32_t number = 0;
    axGetWindow(element("window:77"), number);
    axIsProcessTrusted();
    Platform::Simulated::CallCounts expected;
    expected.applicationElement = 1;
    expected.copy = 2;
    expected.set = 1;
    expected.perform = 1;
    expected.windowNumber = 1;
    expected.trusted = 1;
    EXPECT_EQ(desktop().callCounts(), expected);
    EXPECT_EQ(desktop().callCounts().total(), 7u);
    desktop().resetCallCounts();
    EXPECT_EQ(desktop().callCounts().total(), 0u);
}

}  // namespace
