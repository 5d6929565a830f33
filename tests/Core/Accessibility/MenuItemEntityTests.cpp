// Menu-item snapshots and their way back to the live item.

#include <gtest/gtest.h>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/MenuItemEntity.h"
#include "Platform/Simulated/ElementPaths.h"
#include "support/SimulatedDesktopFixture.h"

namespace {

// Two running instances share one bundle identifier: pid 700 has Edit > Copy and AutoFill >
// Contacts… with a single-character ellipsis, while pid 701 has only Second Instance.
const char* kDesktop = R"({"applications": [
    {"bundleIdentifier": "com.example.Editor", "name": "Editor", "running": true, "pid": 700,
     "menuBar": [{"title": "Edit", "items": [
        {"title": "Copy"},
        {"title": "AutoFill", "items": [{"title": "Contacts…"}]}]}]},
    {"bundleIdentifier": "com.example.Editor", "name": "Editor", "running": true, "pid": 701,
     "menuBar": [{"title": "Edit", "items": [{"title": "Second Instance"}]}]}]})";

class MenuItemEntityTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { loadDesktop(kDesktop); }

    // Looks the path up case-sensitively in the instance that runningApplicationForTarget returns
    // and turns the found item into a snapshot.
    MenuItemEntity snapshotOf(const QString& path) {
        const auto item =
            findMenuItemByPath(runningApplicationForTarget("com.example.Editor"), path, false, {});
        EXPECT_TRUE(item);
        return MenuItemEntity::fromMenuItem(*item.value()).value();
    }

    // Changes the title of the node at elementPath in place; resolvePath returns 0 when there is
    // no such node, and the ASSERT then ends only the lambda.
    void retitle(const QString& elementPath, const QString& title) {
        desktop().withState([&](Platform::Simulated::DesktopState& state) {
            const auto id = Platform::Simulated::resolvePath(state, elementPath);
            ASSERT_NE(id, 0u) << elementPath.toStdString();
            state.node(id)->title = title;
        });
    }
};

// Though asked with three dots, the snapshot holds the live title with the single ellipsis, and
// displayTitle joins the application name and the path with ": ".
TEST_F(MenuItemEntityTest, SnapshotCarriesTheItemsApplicationAndPath) {
    const auto entity = snapshotOf("Edit > AutoFill > Contacts...");
    EXPECT_EQ(entity.app.id, "com.example.Editor");
    EXPECT_EQ(entity.app.name, "Editor");
    EXPECT_EQ(entity.path, "Edit > AutoFill > Contacts…");
    EXPECT_EQ(entity.pathSegments, std::vector<QString>({"Edit", "AutoFill", "Contacts…"}));
    EXPECT_EQ(entity.displayTitle(), "Editor: Edit > AutoFill > Contacts…");
    // Every snapshot is a new instance.
    EXPECT_NE(entity.id, snapshotOf("Edit > AutoFill > Contacts…").id);
}

// The element path shows the item came from pid 700, and resolving through findMenuItemByReference
// reaches the same element.
TEST_F(MenuItemEntityTest, ResolvesToTheLiveItemOfTheFirstInstance) {
    const auto entity = snapshotOf("Edit > Copy");
    const auto item = entity.axeMenuItem({});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->element(), element("menu:700:Edit/Copy"));
    EXPECT_EQ(findMenuItemByReference(entity, {}).value()->element(), item->element());
}

// The item's application leads back to pid 700, and a snapshot of the resolved item matches the
// first in application, path and segments.
TEST_F(MenuItemEntityTest, ResolvedItemKeepsItsApplication) {
    // The lookup's own application wrapper is gone once it returns; the item holds it.
    const auto entity = snapshotOf("Edit > AutoFill > Contacts…");
    const auto item = entity.axeMenuItem({});
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->app());
    EXPECT_EQ(item->app()->app()->processIdentifier(), 700);
    const auto again = MenuItemEntity::fromMenuItem(*item);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->app.id, entity.app.id);
    EXPECT_EQ(again->app.name, entity.app.name);
    EXPECT_EQ(again->path, entity.path);
    EXPECT_EQ(again->pathSegments, entity.pathSegments);
}

// A stop requested before the lookup yields no item, reported as menuItemNotFound rather than as a
// distinct error.
TEST_F(MenuItemEntityTest, AStoppedRunResolvesToNothing) {
    const auto entity = snapshotOf("Edit > Copy");
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(entity.axeMenuItem(stop.get_token()));
    EXPECT_EQ(findMenuItemByReference(entity, stop.get_token()).error(),
              AxeError::menuItemNotFound);
}

// The stored last segment is changed to three dots; resolution still succeeds, and the resolved
// path comes from the live title.
TEST_F(MenuItemEntityTest, ResolvesAcrossTheEllipsisTwins) {
    auto entity = snapshotOf("Edit > AutoFill > Contacts…");
    entity.pathSegments.back() = "Contacts...";
    ASSERT_TRUE(entity.axeMenuItem({}));
    EXPECT_EQ(entity.axeMenuItem({})->path(), "Edit > AutoFill > Contacts…");
}

// Renaming an intermediate menu from AutoFill to Autofill breaks the path, since segments are
// compared with letter case here.
TEST_F(MenuItemEntityTest, RetitledMenuOnThePathNoLongerResolves) {
    const auto entity = snapshotOf("Edit > AutoFill > Contacts…");
    retitle("menu:700:Edit/AutoFill", "Autofill");
    EXPECT_FALSE(entity.axeMenuItem({}));
    EXPECT_EQ(findMenuItemByReference(entity, {}).error(), AxeError::menuItemNotFound);
}

// The reloaded desktop has the application quit but launchable from a bundle path; resolving gives
// appCouldNotBeActivated and leaves it not running.
TEST_F(MenuItemEntityTest, QuitApplicationResolvesToNothingWithoutLaunching) {
    const auto entity = snapshotOf("Edit > Copy");
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Editor", "name": "Editor",
        "bundlePath": "/Applications/Editor.app", "running": false,
        "menuBar": [{"title": "Edit", "items": [{"title": "Copy"}]}]}]})");
    EXPECT_FALSE(entity.axeMenuItem({}));
    EXPECT_EQ(findMenuItemByReference(entity, {}).error(), AxeError::appCouldNotBeActivated);
    EXPECT_EQ(application("com.example.Editor")["running"], false);
}

// An application that is running but has no menu bar gives appHasNoMenuBar.
TEST_F(MenuItemEntityTest, ApplicationWithoutMenuBarResolvesToNothing) {
    const auto entity = snapshotOf("Edit > Copy");
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Editor", "name": "Editor",
        "running": true, "pid": 700}]})");
    EXPECT_FALSE(entity.axeMenuItem({}));
    EXPECT_EQ(findMenuItemByReference(entity, {}).error(), AxeError::appHasNoMenuBar);
}

// A name of only a blank counts as no name, so the found item gives no snapshot.
TEST_F(MenuItemEntityTest, ApplicationWithoutNameGivesNoSnapshot) {
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Nameless", "name": " ",
        "running": true, "pid": 702, "menuBar": [{"title": "Edit"}]}]})");
    const auto item =
        findMenuItemByPath(runningApplicationForTarget("com.example.Nameless"), "Edit", false, {});
    ASSERT_TRUE(item);
    EXPECT_FALSE(MenuItemEntity::fromMenuItem(*item.value()));
}

}  // namespace
