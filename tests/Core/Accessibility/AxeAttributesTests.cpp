// Typed attribute reads, the menu-element tests and setBoolAttribute on a simulated desktop.

#include <gtest/gtest.h>

#include <functional>

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeHelpersProtocol.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using Platform::AXElement;
using Platform::AXError;

// Tests the typed attribute readers, the menu-element tests and setBoolAttribute on a simulated
// Mail desktop. The template's one argument sets the accessibility permission. Its faults give
// window 77 a number as its AXTitle and a null AXSubrole, and make the AXMinimized read and the
// Paste item's AXRole read fail. TypedReads turns a read's value, or its error, into one line of
// text, so a table row can pair a path, an attribute and a reader with a short expected string.
// Wrapper exposes one element through AxeHelpersProtocol so that setBoolAttribute can be called on
// it directly.
const char* kMailDesktop = R"json({
  "permissions": {"accessibility": %1},
  "applications": [{
    "bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
    "windows": [{"number": 77, "title": "Inbox", "children": [
      {"role": "AXButton", "title": "Send"},
      {"role": "AXMenuItem", "title": "Two children", "children": [
        {"role": "AXMenu"}, {"role": "AXMenu"}]}
    ]}],
    "menuBar": [{"title": "Edit", "items": [
      {"title": "Copy"},
      {"title": "Paste"},
      {"title": "AutoFill", "items": [{"title": "Contacts…"}]}
    ]}],
    "faults": [
      {"element": "window:77", "attribute": "AXTitle", "value": 42},
      {"element": "window:77", "attribute": "AXSubrole", "value": null},
      {"element": "window:77", "attribute": "AXMinimized", "error": -25204},
      {"element": "menu:Edit/Paste", "attribute": "AXRole", "error": -25204}
    ]}]})json";

class TypedReads : public TestSupport::SimulatedDesktopFixture {
public:
    // Every test starts with permission granted; the permission test reloads the desktop with
    // "false".
    void SetUp() override { loadDesktop(QString(kMailDesktop).arg("true")); }

    // A read's outcome as one line, so a table can compare them.
    template <class T>
    std::string describe(const std::expected<T, AXError>& result) {
        // A failure prints as its numeric status, so table rows name codes such as -25205
        // directly.
        if (!result) return "status " + std::to_string(int(result.error()));
        // Overload resolution on the value's type picks the matching describeValue below.
        return describeValue(*result);
    }
    std::string describeValue(const QString& text) { return "text " + text.toStdString(); }
    std::string describeValue(bool flag) { return flag ? "true" : "false"; }
    std::string describeValue(const AXElement& element) {
        return "element " + desktop().pathOf(element).toStdString();
    }
    std::string describeValue(const std::optional<AXElement>& element) {
        // An element read that found no value prints "nothing", which keeps it apart from a failed
        // read.
        return element ? describeValue(*element) : "nothing";
    }
    std::string describeValue(const std::vector<AXElement>& elements) {
        std::string text = "elements";
        // Each element prints as its desktop path, in the order the read returned them.
        for (const auto& element : elements) text += " " + desktop().pathOf(element).toStdString();
        return text;
    }
    // The generic value's contents are not looked at; only the read's success is checked.
    std::string describeValue(const Platform::AXValue&) { return "a value"; }
};

struct ReadCase {
    const char* path;
    const char* attribute;
    // read wraps one typed reader, so a single table covers every reader.
    std::function<std::string(TypedReads&, const AXElement&, const QString&)> read;
    const char* expected;
};

auto asText = [](TypedReads& t, const AXElement& e, const QString& a) {
    return t.describe(copyStringAttribute(e, a));
};
auto asBool = [](TypedReads& t, const AXElement& e, const QString& a) {
    return t.describe(copyBoolAttribute(e, a));
};
auto asElement = [](TypedReads& t, const AXElement& e, const QString& a) {
    return t.describe(copyElementAttribute(e, a));
};
auto asElements = [](TypedReads& t, const AXElement& e, const QString& a) {
    return t.describe(copyElementArrayAttribute(e, a));
};
auto asAnyValue = [](TypedReads& t, const AXElement& e, const QString& a) {
    return t.describe(copyAttributeValue<Platform::AXValue>(e, a));
};
// asInteger formats its own result because no describeValue overload takes an integer.
auto asInteger = [](TypedReads&, const AXElement& e, const QString& a) {
    // The fault stores 42 as window 77's AXTitle. This generic integer read accepts it, while the
    // text read of the same attribute fails with code 0.
    const auto result = copyAttributeValue<std::int64_t>(e, a);
    return result ? "integer " + std::to_string(*result)
                  : "status " + std::to_string(int(result.error()));
};

TEST_F(TypedReads, ReportTheCopysStatusOrCodeZero) {
    // Across these rows, asElement is the only reader that turns a null value into success. The
    // text, array and generic reads report code 0 for the same null AXSubrole.
    const ReadCase cases[] = {
        {"window:77/button:Send", "AXTitle", asText, "text Send"},
        // A number where text is asked for, and an absent value: code 0.
        {"window:77", "AXTitle", asText, "status 0"},
        {"window:77", "AXSubrole", asText, "status 0"},
        // An attribute the element does not have: the interface's own status.
        {"window:77", "AXDescription", asText, "status -25205"},
        {"window:77", "AXMinimized", asBool, "status -25204"},
        {"window:77", "AXModal", asBool, "false"},
        {"window:77/button:Send", "AXTitle", asBool, "status 0"},
        {"app:com.example.mail", "AXMainWindow", asElement, "element window:77"},
        // An absent value is no failure for an element read; another type is.
        {"window:77", "AXSubrole", asElement, "nothing"},
        {"window:77", "AXTitle", asElement, "status 0"},
        {"window:77/button:Send", "AXLabelValue", asElement, "status -25205"},
        {"app:com.example.mail", "AXWindows", asElements, "elements window:77"},
        {"window:77", "AXTitle", asElements, "status 0"},
        {"window:77", "AXSubrole", asElements, "status 0"},
        {"window:77", "AXTitle", asInteger, "integer 42"},
        {"window:77", "AXTitle", asAnyValue, "a value"},
        {"window:77", "AXSubrole", asAnyValue, "status 0"},
    };
    for (const auto& c : cases) {
        // this-> is required: inside its own initializer, the plain name element already refers to
        // the variable being declared.
        const AXElement element = this->element(c.path);
        // A null element means the table's path is wrong rather than that a read failed, so the
        // row stops there.
        ASSERT_FALSE(element.isNull()) << c.path;
        EXPECT_EQ(c.read(*this, element, c.attribute), c.expected) << c.path << " " << c.attribute;
    }
}

TEST_F(TypedReads, WithoutAccessibilityPermissionEveryReadIsRefused) {
    // Reloading with "false" withdraws the permission for the whole desktop.
    loadDesktop(QString(kMailDesktop).arg("false"));
    const AXElement window = element("window:77");
    EXPECT_EQ(copyStringAttribute(window, "AXRole").error(), AXError::apiDisabled);
    EXPECT_EQ(copyElementAttribute(window, "AXParent").error(), AXError::apiDisabled);
    // isMenuElement answers false rather than failing when its reads are refused.
    EXPECT_FALSE(isMenuElement(element("menu:com.example.mail:Edit")));
}

TEST_F(TypedReads, MenuElementTests) {
    // The "AXMenu" that the Edit menu-bar item opens, and the one-item menu of AutoFill.
    const auto editMenu =
        copyElementArrayAttribute(element("menu:com.example.mail:Edit"), "AXChildren");
    const auto autoFillMenu =
        copyElementArrayAttribute(element("menu:com.example.mail:Edit/AutoFill"), "AXChildren");
    ASSERT_TRUE(editMenu && editMenu->size() == 1);
    ASSERT_TRUE(autoFillMenu && autoFillMenu->size() == 1);

    struct MenuCase {
        const char* name;
        AXElement element;
        bool isMenu;
        bool isSubMenu;
    };
    // The items that open a menu, the menu-bar item and AutoFill, are both menu and sub-menu
    // elements, while the menus themselves and plain items are menu elements only. Neither the
    // menu with one child nor the window item with two AXMenu children counts as a sub-menu. An
    // unreadable role makes the Paste item neither.
    const MenuCase cases[] = {
        {"menu-bar item", element("menu:com.example.mail:Edit"), true, true},
        {"menu", editMenu->front(), true, false},
        {"menu with one child", autoFillMenu->front(), true, false},
        {"item opening a sub-menu", element("menu:com.example.mail:Edit/AutoFill"), true, true},
        {"plain item", element("menu:com.example.mail:Edit/Copy"), true, false},
        {"item whose role is unreadable", element("menu:com.example.mail:Edit/Paste"), false,
         false},
        {"menu item with two children", element("window:77/element:1"), true, false},
        {"menu bar", element("menubar:com.example.mail"), false, false},
        {"window", element("window:77"), false, false},
        {"button", element("window:77/button:Send"), false, false},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.element.isNull()) << c.name;
        EXPECT_EQ(isMenuElement(c.element), c.isMenu) << c.name;
        EXPECT_EQ(isSubMenuElement(c.element), c.isSubMenu) << c.name;
    }
}

// Only element is overridden, so setBoolAttribute runs as AxeHelpersProtocol provides it.
class Wrapper : public AxeHelpersProtocol {
public:
    explicit Wrapper(AXElement element) : element_(element) {}
    const AXElement& element() const override { return element_; }

private:
    AXElement element_;
};

TEST_F(TypedReads, SetBoolAttributeWritesTheConstantAndIgnoresARefusal) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail", "running": true,
        "windows": [{"number": 77}, {"number": 78}],
        "faults": [{"element": "window:78", "attribute": "AXMinimized", "error": -25204}]}]})");
    // A temporary Wrapper is enough here, because the write happens inside the call.
    Wrapper(element("window:77")).setBoolAttribute("AXMinimized", true);
    EXPECT_EQ(window(77)["minimized"], true);
    // The journal's "set" event carries the value written.
    EXPECT_EQ(lastEvent("set")["value"], true);

    // Clearing the journal first lets the empty "set" list below show that the refused write
    // recorded nothing.
    desktop().clearJournal();
    // The fault refuses the write to window 78's AXMinimized. The call does not throw, and the
    // window stays unminimized.
    EXPECT_NO_THROW(Wrapper(element("window:78")).setBoolAttribute("AXMinimized", true));
    EXPECT_NE(window(78)["minimized"], true);
    EXPECT_TRUE(events("set").isEmpty());
}

}  // namespace
