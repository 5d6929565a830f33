// AxeApp and the window wrapper's identity tests on small simulated desktops.

#include <gtest/gtest.h>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuBar.h"
#include "Core/Accessibility/AxeWindow.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

using Platform::AXElement;

// Windows 77 and 78 have readable numbers, 79's cannot be read.
const char* kMailDesktop = R"json({"applications": [{
    "bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
    "windows": [{"number": 77, "title": "Inbox", "children": [{"role": "AXButton", "title": "Send"}]},
                {"number": 78, "title": "Drafts"},
                {"number": 79, "title": "Unnumbered"}],
    "mainWindow": %1, "focusedWindow": %2,
    "faults": [{"element": "window:79", "windowNumber": "unreadable"} %3]}]})json";

// Tests AxeApp's window lookups, the main and focused checks of AxeWindow, and the menu bar that
// the application keeps, all against a simulated Mail desktop. The JSON template takes three
// arguments: the main window, the focused window and extra faults. Its built-in fault makes window
// 79's number unreadable in every load. Each test first calls load or loadDesktop and then builds
// an AxeApp from the running process. wrap makes AxeWindow wrappers around paths, and pathOf turns
// a wrapper, or its absence, into a path string so that results compare as text.
class AxeAppTest : public TestSupport::SimulatedDesktopFixture {
protected:
    // The defaults make window 78 main and 77 focused. The faults text is pasted right after the
    // built-in fault, so it must begin with a comma, as every caller's string does.
    void load(const QString& main = "78", const QString& focused = "77",
              const QString& faults = "") {
        loadDesktop(QString(kMailDesktop).arg(main, focused, faults));
        // app is rebuilt on every load, so it always refers to the desktop just loaded; a test
        // that loads twice replaces the earlier app.
        app = AxeApp::make(runningApplicationForTarget("com.example.mail"));
    }
    QString pathOf(const std::shared_ptr<AxeWindow>& window) const {
        // A null wrapper prints as "nothing", which is how the tests see that a lookup or make
        // refused an element.
        return window ? desktop().pathOf(window->element()) : "nothing";
    }
    std::shared_ptr<AxeWindow> wrap(const QString& path) {
        // AxeWindow::make returns null for elements that are not windows, so callers must expect
        // an empty pointer.
        return AxeWindow::make(app, element(path));
    }

    std::shared_ptr<AxeApp> app;
};

TEST_F(AxeAppTest, WrapsTheApplicationElementOfItsProcess) {
    load();
    EXPECT_EQ(desktop().pathOf(app->element()), "app:com.example.mail");
    EXPECT_EQ(app->app()->processIdentifier(), 512);
}

TEST_F(AxeAppTest, WindowWithIDFindsOnlyReadableEqualNumbers) {
    load();
    EXPECT_EQ(pathOf(app->windowWithID(77)), "window:77");
    EXPECT_EQ(pathOf(app->windowWithID(78)), "window:78");
    // Window 79 exists but its number cannot be read, so asking for 79 finds nothing; 0 and 1234
    // match no window at all.
    EXPECT_EQ(pathOf(app->windowWithID(79)), "nothing");
    EXPECT_EQ(pathOf(app->windowWithID(0)), "nothing");
    EXPECT_EQ(pathOf(app->windowWithID(1234)), "nothing");
    // The wrappers keep their application.
    EXPECT_EQ(app->windowWithID(77)->app(), app);
}

TEST_F(AxeAppTest, WindowWithIDWithUnreadableWindowsListFindsNothing) {
    // When the application's AXWindows read fails, windowWithID has no list to search, so even the
    // readable window 77 is not found.
    load("78", "77", R"(, {"element": "app", "attribute": "AXWindows", "error": -25204})");
    EXPECT_EQ(pathOf(app->windowWithID(77)), "nothing");
}

TEST_F(AxeAppTest, WindowsAreElementsWhoseRoleIsExactlyAXWindow) {
    // The extra fault makes window 78's AXRole read fail, so wrap cannot show that 78 is a window.
    load("78", "77", R"(, {"element": "window:78", "attribute": "AXRole", "error": -25204})");
    EXPECT_EQ(pathOf(wrap("window:77")), "window:77");
    EXPECT_EQ(pathOf(wrap("window:77/button:Send")), "nothing");
    EXPECT_EQ(pathOf(wrap("window:78")), "nothing");  // unreadable role
    EXPECT_EQ(pathOf(wrap("app:com.example.mail")), "nothing");

    // The filter keeps the input order and drops non-windows. window:79 stays despite its
    // unreadable number; the button and window:78, whose role cannot be read, go; that leaves 79
    // and then 77.
    const auto windows =
        axeWindowsFromElements({element("window:79"), element("window:77/button:Send"),
                                element("window:78"), element("window:77")},
                               app);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(pathOf(windows[0]), "window:79");
    EXPECT_EQ(pathOf(windows[1]), "window:77");
}

TEST_F(AxeAppTest, WindowForAttributeWrapsTheNamedWindow) {
    // "null" is pasted into the JSON as is, so there is no focused window. An attribute that names
    // no window, such as AXTitle, also yields no wrapper.
    load("78", "null");
    EXPECT_EQ(pathOf(app->windowForAttribute("AXMainWindow")), "window:78");
    EXPECT_EQ(pathOf(app->windowForAttribute("AXFocusedWindow")), "nothing");
    EXPECT_EQ(pathOf(app->windowForAttribute("AXTitle")), "nothing");
}

struct SameWindowCase {
    const char* main;    // the application's AXMainWindow (and AXFocusedWindow)
    const char* window;  // the window asked
    bool expected;
};

TEST_F(AxeAppTest, MainAndFocusedCompareWindowNumbers) {
    // Every load in this loop sets main and focused to the same window, so one expected value
    // serves both checks.
    const SameWindowCase cases[] = {
        {"78", "window:78", true},
        {"78", "window:77", false},
        // This number unreadable, the other readable.
        {"78", "window:79", false},
        // No main window: only a window whose number is unreadable counts as it.
        {"null", "window:79", true},
        {"null", "window:77", false},
        // Both numbers unreadable.
        {"79", "window:79", true},
        {"79", "window:77", false},
    };
    for (const auto& c : cases) {
        // Reloading for each case rebuilds app, so nothing read in one case carries into the next.
        load(c.main, c.main);
        const auto window = wrap(c.window);
        ASSERT_TRUE(window) << c.window;
        EXPECT_EQ(window->isMainWindow(), c.expected) << "main " << c.main << ", " << c.window;
        EXPECT_EQ(window->isFocused(), c.expected) << "focused " << c.main << ", " << c.window;
    }
    // Main and focused are read separately.
    load("78", "77");
    EXPECT_TRUE(wrap("window:78")->isMainWindow());
    EXPECT_FALSE(wrap("window:78")->isFocused());
    EXPECT_TRUE(wrap("window:77")->isFocused());
}

TEST_F(AxeAppTest, AnUnreadableMainWindowCountsAsNone) {
    // A failing AXMainWindow read behaves like "null": the readable 78 no longer matches, while
    // the unnumbered 79 does.
    load("78", "77", R"(, {"element": "app", "attribute": "AXMainWindow", "error": -25204})");
    EXPECT_FALSE(wrap("window:78")->isMainWindow());
    EXPECT_TRUE(wrap("window:79")->isMainWindow());
}

TEST_F(AxeAppTest, MenuBarIsReadUntilOneIsFoundAndThenKept) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail", "running": true,
        "pid": 512, "menuBar": [{"title": "Edit"}],
        "faults": [{"element": "app", "attribute": "AXMenuBar", "error": -25204}]}]})");
    app = AxeApp::make(runningApplicationForTarget("com.example.mail"));
    // The AXMenuBar read fails, so menuBar returns null. The second call shows that the failure is
    // not kept as a final "no menu bar".
    EXPECT_EQ(app->menuBar(), nullptr);
    EXPECT_EQ(app->menuBar(), nullptr);

    // Clearing the faults lets the next menuBar call read the menu bar successfully.
    desktop().withState([](Platform::Simulated::DesktopState& s) { s.apps[0].faults.clear(); });
    const auto menuBar = app->menuBar();
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(desktop().pathOf(menuBar->element()), "menubar:com.example.mail");

    // Kept: the next use does not read again.
    desktop().resetCallCounts();
    EXPECT_EQ(app->menuBar(), menuBar);
    EXPECT_EQ(desktop().callCounts().copy, 0u);
}

TEST_F(AxeAppTest, MenuBarKeepsItsApplicationAliveAndLetsItGo) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail", "running": true,
        "pid": 512, "menuBar": [{"title": "Edit"}]}]})");
    // The AxeApp is a temporary here; after this line, only the menu bar's reference keeps it
    // alive.
    auto menuBar = AxeApp::make(runningApplicationForTarget("com.example.mail"))->menuBar();
    ASSERT_NE(menuBar, nullptr);
    // A weak_ptr watches the application without extending its life.
    const std::weak_ptr<AxeApp> held = menuBar->app();
    ASSERT_FALSE(held.expired());
    EXPECT_EQ(held.lock()->menuBar(), menuBar);
    // Dropping the last menu-bar reference frees the application as well, so the app and its kept
    // menu bar do not hold each other alive.
    menuBar.reset();
    EXPECT_TRUE(held.expired());
}

TEST_F(AxeAppTest, AnApplicationWithoutMenuBarHasNone) {
    // The JSON has no menuBar key, so menuBar finds no element and returns null.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail", "running": true}]})");
    app = AxeApp::make(runningApplicationForTarget("com.example.mail"));
    EXPECT_EQ(app->menuBar(), nullptr);
}

}  // namespace
