/*
 * Tests for the get-menu-item action, which resolves a menu item to a reference without pressing
 * or picking it, and for the is-enabled check that takes such a reference. The second fixture gets
 * its references through a real lookup and then calls the check's perform directly. The check then
 * answers from the current simulated desktop: a reference whose app or path no longer resolves
 * reads as not enabled, and nothing gets launched.
 */
#include "Actions/Menus/GetMenuItem.h"
#include "Actions/Menus/IsMenuItemEnabled.h"
#include "MenuActionFixture.h"

namespace {

class GetMenuItem : public MenuActionFixture {
protected:
    static WexoTvk_GetMenuItemReference byPath(const QString& path) {
        WexoTvk_GetMenuItemReference action;
        action.it = editor();
        action.selectionOption = MenuItemBasicsSelection::path;
        action.path = path;
        return action;
    }
};

TEST_F(GetMenuItem, ReturnsTheItemWithoutTouchingIt) {
    WexoTvk_GetMenuItemReference action;
    action.it = editor();
    // The lower-case title with an ellipsis still finds the item stored with triple dots, as the
    // returned path shows.
    action.title = "passwords…";
    action.isFilterCaseInsensitive = true;
    const auto result = run(action);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->path, "Edit > AutoFill > Passwords...");
    EXPECT_EQ((*result)->app.name, "Editor");
    EXPECT_TRUE(touched("press").isEmpty());
    EXPECT_TRUE(touched("pick").isEmpty());
    EXPECT_EQ(runCount(), 1);
    // Nothing was selected, so there was nothing to pause after: only the launch's pause.
    EXPECT_EQ(clock().sleeps().size(), 1u);
}

TEST_F(GetMenuItem, ErrorHandlingCoversTheLookupOnly) {
    auto noMenuBar = byPath("File");
    noMenuBar.it = target("com.example.Agent");
    auto notLaunched = byPath("File");
    notLaunched.it = target("com.example.Broken");
    const FailureCase<WexoTvk_GetMenuItemReference> cases[] = {
        {"not found", byPath("Edit > Nothing"), "The requested menu item couldn't be found", true,
         1},
        {"no menu bar", noMenuBar, "The app doesn't have a menu bar", true, 1},
        {"app can't be launched", notLaunched, "The app couldn't be activated or launched", false,
         0},
        {"blank path", byPath("  "), "A value for \"Menu item path\" is needed.", false, 0},
    };
    expectFailures(cases, &WexoTvk_GetMenuItemReference::errorHandlingOption);
}

class IsMenuItemEnabled : public MenuActionFixture {
protected:
    MenuItemEntity reference(const QString& path) {
        WexoTvk_GetMenuItemReference get;
        get.it = editor();
        get.selectionOption = MenuItemBasicsSelection::path;
        get.path = path;
        const auto result = run(get);
        EXPECT_TRUE(result && *result);
        return **result;
    }
    bool isEnabled(const MenuItemEntity& item) {
        WexoTvk_TestMenuItemForX action;
        action.menuItem = item;
        // Calls perform directly with empty parameters, bypassing the fixture's error translation,
        // so the answer is a plain bool; each call still adds to the run counter.
        return action.perform({});
    }
};

TEST_F(IsMenuItemEnabled, AnswersForTheLiveItem) {
    EXPECT_TRUE(isEnabled(reference("Edit > Copy")));
    EXPECT_FALSE(isEnabled(reference("Edit > Redo")));
    EXPECT_TRUE(isEnabled(reference("Edit > AutoFill")));
}

TEST_F(IsMenuItemEnabled, AnItemThatCantBeFoundIsNotEnabledAndNothingIsLaunched) {
    const auto copy = reference("Edit > Copy");
    auto retitled = copy;
    // The segments differ from the live menu only in letter case, and that is enough for the check
    // to report the item as not enabled.
    retitled.pathSegments = {"edit", "copy"};
    auto idle = copy;
    // Idle has an Open item under File in no running process; the check answers false without
    // opening or activating it, as the event journal checks below confirm.
    idle.app = {"com.example.Idle", "Idle"};
    idle.pathSegments = {"File", "Open"};
    auto frontmost = copy;
    // The frontmost target resolves to Editor, where Edit > Copy is enabled, so this one answers
    // true.
    frontmost.app = InteractionTarget::focussed();

    desktop().clearJournal();
    const qint64 before = runCount();
    EXPECT_FALSE(isEnabled(retitled));
    EXPECT_FALSE(isEnabled(idle));
    EXPECT_FALSE(isEnabled(MenuItemEntity{}));
    EXPECT_TRUE(isEnabled(frontmost));
    // All four calls count a run, including the empty entity and the references that fail to
    // resolve.
    EXPECT_EQ(runCount() - before, 4);
    EXPECT_TRUE(events("open").isEmpty());
    EXPECT_TRUE(events("activate").isEmpty());
}

TEST_F(IsMenuItemEnabled, AnUnreadableStateIsNotEnabled) {
    const auto copy = reference("Edit > Copy");
    // Replaces the desktop with one where reading Copy's enabled attribute fails with an error,
    // while the reference taken earlier stays in hand.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Editor", "name": "Editor",
        "running": true, "pid": 700,
        "menuBar": [{"title": "Edit", "items": [{"title": "Copy"}]}],
        "faults": [{"element": "menu:Edit/Copy", "attribute": "AXEnabled", "error": -25204}]}]})");
    EXPECT_FALSE(isEnabled(copy));
    // Here the enabled attribute reads as the string "yes" rather than a boolean, and that too
    // counts as not enabled.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Editor", "name": "Editor",
        "running": true, "pid": 700,
        "menuBar": [{"title": "Edit", "items": [{"title": "Copy"}]}],
        "faults": [{"element": "menu:Edit/Copy", "attribute": "AXEnabled", "value": "yes"}]}]})");
    EXPECT_FALSE(isEnabled(copy));
}

}  // namespace
