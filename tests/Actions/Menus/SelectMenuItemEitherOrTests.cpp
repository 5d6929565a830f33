/*
 * Checks the either-or menu action. The action is given two item specifications of one kind (two
 * titles, two paths or two segmented paths) and presses the first of them that is found and
 * enabled. Each case builds an action, runs it through the fixture and reads the desktop journal
 * through touched() to see which menu element was picked or pressed. runCount() shows whether the
 * run was counted. Results are checked under both error-handling choices, and separate cases show
 * that blank inputs and launch failures end the run before any lookup, uncounted even when
 * returnNothing is chosen.
 */
#include <chrono>

#include "Actions/Menus/SelectMenuItemEitherOr.h"
#include "MenuActionFixture.h"

namespace {

using namespace std::chrono_literals;

class SelectMenuItemEitherOr : public MenuActionFixture {
protected:
    // Leaves the selection option at its default, which matches by title, and targets the
    // fixture's editor application.
    static WexoTvk_SelectMenuItemEitherOr byTitles(const QString& first, const QString& second) {
        WexoTvk_SelectMenuItemEitherOr action;
        action.it = editor();
        action.title1 = first;
        action.title2 = second;
        return action;
    }
};

TEST_F(SelectMenuItemEitherOr, SelectsTheFirstUsableItem) {
    const QString inactive = "The requested menu item is not active or enabled";
    const QString notFound = "The requested menu item couldn't be found";
    // Title 1 wins when both are usable, so Copy/Paste gives Copy; an unknown or disabled first
    // title falls through to the second. When neither is usable, the message is the inactive one
    // if either title was found (Redo is disabled in the fixture menu), and the not-found one only
    // when both are absent.
    const struct {
        const char* first;
        const char* second;
        const char* pressed;  // nullptr: fails with the message
        QString message;
    } cases[] = {
        {"Copy", "Paste", "Edit/Copy", {}},     {"Missing", "Paste", "Edit/Paste", {}},
        {"Redo", "Paste", "Edit/Paste", {}},    {"Copy", "Missing", "Edit/Copy", {}},
        {"Missing", "Redo", nullptr, inactive}, {"Redo", "Missing", nullptr, inactive},
        {"Redo", "Bold", nullptr, inactive},    {"Missing", "Absent", nullptr, notFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        // Every case runs under both choices: a found item is returned the same way, while a
        // failure becomes an error under raiseError and an empty result under returnNothing.
        for (auto handling :
             {ErrorHandlingSelection::raiseError, ErrorHandlingSelection::returnNothing}) {
            // Clears the journal so touched() reports only this run's presses.
            desktop().clearJournal();
            const qint64 before = runCount();
            auto action = byTitles(c.first, c.second);
            action.errorHandlingOption = handling;
            const auto result = run(action);
            // Each run that reaches the lookup is counted once, whether it presses an item or not.
            EXPECT_EQ(runCount() - before, 1);
            if (c.pressed) {
                ASSERT_TRUE(result);
                ASSERT_TRUE(*result);
                // The returned item's segments joined with slashes name the pressed element, e.g.
                // Edit and Paste give Edit/Paste.
                EXPECT_EQ(
                    QStringList((*result)->pathSegments.begin(), (*result)->pathSegments.end())
                        .join('/'),
                    c.pressed);
                EXPECT_EQ(touched("press"),
                          QStringList{"menu:com.example.Editor:" + QString(c.pressed)});
            } else if (handling == ErrorHandlingSelection::raiseError) {
                ASSERT_FALSE(result);
                EXPECT_EQ(result.error(), c.message);
            } else {
                ASSERT_TRUE(result);
                EXPECT_FALSE(*result);
            }
            // A failed lookup presses nothing under either choice.
            if (!c.pressed) {
                EXPECT_TRUE(touched("press").isEmpty());
            }
        }
    }
}

TEST_F(SelectMenuItemEitherOr, BothLookupsShareTheFilters) {
    // The single filter setting applies to each title: "^und" only finds Undo as a
    // case-insensitive regular expression, and as title 1 it is chosen.
    auto action = byTitles("^und", "^bol");
    action.titleFilterSelection = StringFilterEnum::regex;
    action.isFilterCaseInsensitive = true;
    const auto result = run(action);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->path, "Edit > Undo");
}

TEST_F(SelectMenuItemEitherOr, PathAndSegmentedModes) {
    WexoTvk_SelectMenuItemEitherOr paths;
    paths.it = editor();
    paths.selectionOption = MenuItemBasicsSelection::path;
    paths.path1 = "File > Export > As Text";
    // Written with the chevron separator and three dots, it still matches the item titled with an
    // ellipsis; the result shows the first path was not usable, so the second is pressed.
    paths.path2 = "File 􀆊 Export 􀆊 As PDF...";
    // The half-second choice shows up as the last 500 ms sleep on the fixture clock.
    paths.postActionDelay = PostActionDelay::s0_5;
    auto result = run(paths);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->path, "File > Export > As PDF…");
    EXPECT_EQ(clock().sleeps().back(), 500ms);

    // Only the top-level menus are required; a pair of them selects a top-level menu.
    WexoTvk_SelectMenuItemEitherOr menus;
    menus.it = editor();
    menus.selectionOption = MenuItemBasicsSelection::segmentedPath;
    menus.path1MainMenuItem = "Nothing";
    menus.path2MainMenuItem = "Format";
    desktop().clearJournal();
    result = run(menus);
    ASSERT_TRUE(result && *result);
    // The top-level menu is opened (picked) before it is pressed.
    EXPECT_EQ(touched("pick"), QStringList{"menu:com.example.Editor:Format"});
    EXPECT_EQ(touched("press"), QStringList{"menu:com.example.Editor:Format"});

    // Once path 1 names a usable item it wins, although path 2 still names Format.
    menus.path1MainMenuItem = "Edit";
    menus.path1Segment1 = "AutoFill";
    menus.path1Segment2 = "Contacts…";
    result = run(menus);
    ASSERT_TRUE(result && *result);
    EXPECT_EQ((*result)->path, "Edit > AutoFill > Contacts…");
}

TEST_F(SelectMenuItemEitherOr, BothMembersOfThePairAreRequired) {
    // Each action leaves one member of its pair blank or unset: the second title is only a space,
    // the first path is missing, and the second main menu is missing.
    auto titles = byTitles("Copy", " ");
    WexoTvk_SelectMenuItemEitherOr paths;
    paths.it = editor();
    paths.selectionOption = MenuItemBasicsSelection::path;
    paths.path2 = "Edit > Copy";
    WexoTvk_SelectMenuItemEitherOr segments;
    segments.it = editor();
    segments.selectionOption = MenuItemBasicsSelection::segmentedPath;
    segments.path1MainMenuItem = "Edit";
    segments.path2Segment1 = "Copy";
    const struct {
        WexoTvk_SelectMenuItemEitherOr action;
        QString message;
    } cases[] = {
        {titles, "A value for \"Menu item title\" is needed."},
        {paths, "A value for \"Menu item path\" is needed."},
        {segments, "A value for \"Main menu\" is needed."},
    };
    for (const auto& c : cases) {
        auto action = c.action;
        // returnNothing does not turn these into empty results; the missing-value message is still
        // returned.
        action.errorHandlingOption = ErrorHandlingSelection::returnNothing;
        const auto result = run(action);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.message);
    }
    // None of the rejected runs is counted and nothing is pressed, but the app was still
    // activated, so this check comes after activation.
    EXPECT_EQ(runCount(), 0);
    EXPECT_TRUE(touched("press").isEmpty());
    EXPECT_FALSE(events("activate").isEmpty());
}

TEST_F(SelectMenuItemEitherOr, ErrorsBeforeTheLookupIgnoreTheErrorHandling) {
    auto action = byTitles("Copy", "Paste");
    // An app that can't be activated or launched fails the run even under returnNothing, and the
    // run is not counted.
    action.it = target("com.example.Broken");
    action.errorHandlingOption = ErrorHandlingSelection::returnNothing;
    const auto result = run(action);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "The app couldn't be activated or launched");
    EXPECT_EQ(runCount(), 0);

    // An app without a menu bar does honour the choice: empty under returnNothing, an error under
    // raiseError, and both runs are counted.
    action.it = target("com.example.Agent");
    EXPECT_FALSE(*run(action));
    action.errorHandlingOption = ErrorHandlingSelection::raiseError;
    EXPECT_EQ(run(action).error(), "The app doesn't have a menu bar");
    EXPECT_EQ(runCount(), 2);
}

}  // namespace
