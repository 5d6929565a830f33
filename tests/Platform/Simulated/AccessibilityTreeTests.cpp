/*
 * Tests that a simulated desktop loaded from JSON answers accessibility queries the way the
 * platform tree does. The application element holds windows and a menu bar, windows report
 * position, size, subrole and parent, and window children and menu items form nested elements
 * addressed by path strings. The workspace and screen providers reflect the same data. The fixture
 * loads mailDesktop before each test, and read, text and list wrap attribute reads: they check the
 * returned code and turn a value of the wrong kind into a marker or an empty list, so a bad
 * attribute fails an expectation instead of aborting the test. A final test uninstalls the desktop
 * and checks that the interfaces still answer from an empty one.
 */
#include <gtest/gtest.h>

#include "Platform/Accessibility/Accessibility.h"
#include "Platform/Events/KeyboardEvents.h"
#include "Platform/Screen/Screen.h"
#include "Platform/Workspace/Permissions.h"
#include "Platform/Workspace/Workspace.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using namespace Platform;

// One running application with pid 512 and two windows. Window 77 has three children: a button
// whose press closes the window, a group holding a described button, and a focused text area.
// Window 78 is a minimized dialog with no zoom button. The menu bar has one Edit menu with a
// shortcut item, a submenu holding a disabled item, and a separator.
const char* const mailDesktop = R"({
  "screens": [ { "frame": [0, 0, 1440, 900], "visibleFrame": [0, 0, 1440, 875] } ],
  "frontmost": "com.example.mail",
  "applications": [ {
    "bundleIdentifier": "com.example.mail", "name": "Mail", "bundlePath": "/Applications/Mail.app",
    "running": true, "pid": 512,
    "windows": [
      { "number": 77, "title": "Inbox", "frame": [100, 50, 800, 600], "children": [
        { "role": "AXButton", "title": "Send", "press": "closeWindow" },
        { "role": "AXGroup", "children": [ { "role": "AXButton", "description": "Trash" } ] },
        { "role": "AXTextArea", "value": "Hi", "focused": true } ] },
      { "number": 78, "title": "Drafts", "subrole": "AXDialog", "minimized": true, "zoomButton": false }
    ],
    "mainWindow": 77, "focusedWindow": 77,
    "menuBar": [ { "title": "Edit", "items": [
      { "title": "Copy", "shortcut": "cmd+c" },
      { "title": "AutoFill", "items": [ { "title": "Contacts…", "enabled": false } ] },
      { "separator": true } ] } ]
  } ]
})";

class AccessibilityTreeTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { loadDesktop(mailDesktop); }

    // Reads one attribute and checks the returned code against expected, which defaults to
    // success; the value comes back even when the code differs, so callers can still look at it.
    AXValue read(const AXElement& element, const QString& attribute,
                 AXError expected = AXError::success) {
        AXValue value;
        EXPECT_EQ(axCopyAttributeValue(element, attribute, value), expected)
            << attribute.toStdString();
        return value;
    }
    QString text(const AXElement& element, const QString& attribute) {
        const AXValue value = read(element, attribute);
        // A value that is not text becomes "<not text>", so the comparison fails with a readable
        // difference instead of a bad variant access.
        return std::holds_alternative<QString>(value) ? std::get<QString>(value) : "<not text>";
    }
    std::vector<AXElement> list(const AXElement& element, const QString& attribute) {
        const AXValue value = read(element, attribute);
        // get_if yields null when the value holds another alternative, and that case becomes an
        // empty list.
        const auto* elements = std::get_if<std::vector<AXElement>>(&value);
        return elements ? *elements : std::vector<AXElement>{};
    }
};

TEST_F(AccessibilityTreeTest, ApplicationElementHoldsWindowsAndMenuBar) {
    const AXElement app = axApplicationElement(512);
    // The element for pid 512 is addressed through its bundle identifier, as app:com.example.mail.
    EXPECT_EQ(app, element("app:com.example.mail"));
    EXPECT_EQ(text(app, "AXRole"), "AXApplication");
    EXPECT_EQ(list(app, "AXWindows"), (std::vector{element("window:77"), element("window:78")}));
    EXPECT_EQ(std::get<AXElement>(read(app, "AXMainWindow")), element("window:77"));
    EXPECT_EQ(std::get<AXElement>(read(app, "AXFocusedWindow")), element("window:77"));
    EXPECT_EQ(std::get<AXElement>(read(app, "AXMenuBar")), element("menubar:com.example.mail"));
    EXPECT_EQ(std::get<bool>(read(app, "AXFrontmost")), true);
    EXPECT_EQ(std::get<bool>(read(app, "AXHidden")), false);
}

TEST_F(AccessibilityTreeTest, WindowsAnswerTheirAttributes) {
    const AXElement inbox = element("window:77");
    EXPECT_EQ(text(inbox, "AXRole"), "AXWindow");
    // The JSON gives Inbox no subrole, so it reports AXStandardWindow.
    EXPECT_EQ(text(inbox, "AXSubrole"), "AXStandardWindow");
    EXPECT_EQ(text(inbox, "AXTitle"), "Inbox");
    // Position and size come from the frame [100, 50, 800, 600]: the first two numbers are the
    // origin and the last two the size.
    EXPECT_EQ(axValueGetPoint(read(inbox, "AXPosition")), (AXPoint{100, 50}));
    EXPECT_EQ(axValueGetSize(read(inbox, "AXSize")), (AXSize{800, 600}));
    // Window 77 is main because the application's mainWindow names it.
    EXPECT_EQ(std::get<bool>(read(inbox, "AXMain")), true);
    EXPECT_EQ(std::get<AXElement>(read(inbox, "AXParent")), axApplicationElement(512));
    // Inbox leaves zoomButton unset and has a zoom button element; Drafts sets it to false, and
    // its read below answers noValue.
    const AXElement zoom = std::get<AXElement>(read(inbox, "AXZoomButton"));
    EXPECT_EQ(text(zoom, "AXSubrole"), "AXZoomButton");

    const AXElement drafts = element("window:78");
    EXPECT_EQ(text(drafts, "AXSubrole"), "AXDialog");
    EXPECT_EQ(std::get<bool>(read(drafts, "AXMinimized")), true);
    EXPECT_EQ(std::get<bool>(read(drafts, "AXMain")), false);
    read(drafts, "AXZoomButton", AXError::noValue);

    // axGetWindow writes the window's number into its out parameter, 78 here.
    std::uint32_t number = 0;
    EXPECT_EQ(axGetWindow(drafts, number), AXError::success);
    EXPECT_EQ(number, 78u);
}

TEST_F(AccessibilityTreeTest, ChildrenAnswerTheAttributesTheirKeysName) {
    const auto children = list(element("window:77"), "AXChildren");
    ASSERT_EQ(children.size(), 3u);
    // A titled child is addressed by role and title under its window's path, as in button:Send.
    EXPECT_EQ(children[0], element("window:77/button:Send"));
    EXPECT_EQ(text(children[0], "AXTitle"), "Send");
    EXPECT_EQ(std::get<bool>(read(children[0], "AXEnabled")), true);
    // The Send button has no description key, and the read gives attributeUnsupported, unlike the
    // missing zoom button above, which gives noValue.
    read(children[0], "AXDescription", AXError::attributeUnsupported);
    const auto nested = list(children[1], "AXChildren");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(text(nested[0], "AXDescription"), "Trash");
    // A nested child's parent is the group that holds it, not the window.
    EXPECT_EQ(std::get<AXElement>(read(nested[0], "AXParent")), children[1]);
    // The untitled text area is addressed by role and an index, as text:0.
    EXPECT_EQ(children[2], element("window:77/text:0"));
    EXPECT_EQ(text(children[2], "AXValue"), "Hi");
}

// Each top-level menu becomes a menu bar item whose single child is an untitled menu holding the
// items; an item that has items of its own gets a menu of its own in the same way.
TEST_F(AccessibilityTreeTest, MenusFormTheBarItemMenuItemTree) {
    const auto bar = std::get<AXElement>(read(axApplicationElement(512), "AXMenuBar"));
    EXPECT_EQ(text(bar, "AXRole"), "AXMenuBar");
    const auto top = list(bar, "AXChildren");
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(text(top[0], "AXRole"), "AXMenuBarItem");
    EXPECT_EQ(text(top[0], "AXTitle"), "Edit");
    const auto menus = list(top[0], "AXChildren");
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(text(menus[0], "AXRole"), "AXMenu");
    EXPECT_EQ(text(menus[0], "AXTitle"), "");
    const auto items = list(menus[0], "AXChildren");
    ASSERT_EQ(items.size(), 3u);
    // The shortcut cmd+c gives the uppercase character C and a modifier value of 0 for command
    // alone.
    EXPECT_EQ(text(items[0], "AXMenuItemCmdChar"), "C");
    EXPECT_EQ(std::get<std::int64_t>(read(items[0], "AXMenuItemCmdModifiers")), 0);
    EXPECT_TRUE(list(items[0], "AXChildren").empty());
    const auto submenu = list(items[1], "AXChildren");
    ASSERT_EQ(submenu.size(), 1u);
    const auto contacts = list(submenu[0], "AXChildren");
    ASSERT_EQ(contacts.size(), 1u);
    // A menu item's path is the application's bundle identifier followed by the titles from the
    // bar item down, joined with /.
    EXPECT_EQ(contacts[0], element("menu:com.example.mail:Edit/AutoFill/Contacts…"));
    EXPECT_EQ(std::get<bool>(read(contacts[0], "AXEnabled")), false);
    EXPECT_EQ(std::get<AXElement>(read(contacts[0], "AXParent")), submenu[0]);
    EXPECT_EQ(std::get<AXElement>(read(submenu[0], "AXParent")), items[1]);
    EXPECT_EQ(std::get<AXElement>(read(top[0], "AXParent")), bar);
    // The separator item answers an empty title.
    EXPECT_EQ(text(items[2], "AXTitle"), "");
}

TEST_F(AccessibilityTreeTest, WorkspaceAndScreensReflectTheDesktop) {
    const auto running = workspace()->runningApplications();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]->processIdentifier(), 512);
    EXPECT_EQ(running[0]->bundleIdentifier(), "com.example.mail");
    EXPECT_EQ(running[0]->localizedName(), "Mail");
    EXPECT_TRUE(running[0]->isFinishedLaunching());
    EXPECT_EQ(workspace()->frontmostApplication()->processIdentifier(), 512);
    // The bundle path is resolved under the fixture folder's apps root, the default applications
    // root.
    EXPECT_EQ(workspace()->urlForApplication("com.example.mail"),
              folder() + "/apps/Applications/Mail.app");
    // mainScreen compares equal to the single screen, with its frame and visible frame.
    EXPECT_EQ(screenProvider()->mainScreen(), (Screen{{0, 0, 1440, 900}, {0, 0, 1440, 875}}));
}

// Runs without the fixture, after uninstalling any installed desktop, so each provider has to
// answer from an empty desktop: no applications, one 1440 by 900 screen, and invalidUIElement for
// an element that does not exist.
TEST(EmptyDesktopTest, InterfacesWithoutAnInstalledDesktopAnswerFromAnEmptyOne) {
    Platform::Simulated::Desktop::uninstall();
    ASSERT_NE(accessibilityProvider(), nullptr);
    EXPECT_TRUE(workspace()->runningApplications().empty());
    EXPECT_EQ(workspace()->frontmostApplication(), nullptr);
    EXPECT_EQ(screenProvider()->screens().size(), 1u);
    EXPECT_EQ(screenProvider()->mainScreen()->frame, (ScreenRect{0, 0, 1440, 900}));
    AXValue value;
    EXPECT_EQ(axCopyAttributeValue(axApplicationElement(1234), "AXRole", value),
              AXError::invalidUIElement);
    EXPECT_NE(eventPoster(), nullptr);
    EXPECT_NE(automationPermissions(), nullptr);
}

}  // namespace
