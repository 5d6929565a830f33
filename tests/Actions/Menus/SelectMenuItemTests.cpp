/*
 * Checks the single-item menu action. It finds one menu item by title filter, by path text, by
 * path segments or from a reference, presses it and returns it as a menu item entity. Runs go
 * through the fixture's run(); touched() reads from the desktop journal which menu elements were
 * picked (opened) or pressed, and runCount() shows whether a run was counted. The cases cover each
 * selection mode, a stop request, submenus, the delay after pressing and each failure with its
 * message and counting. They also cover the log for a missing app and an item whose enabled state
 * can't be read.
 */
#include <chrono>

#include "Actions/Menus/GetMenuItem.h"
#include "Actions/Menus/SelectMenuItem.h"
#include "MenuActionFixture.h"
#include "Platform/Log/LogCapture.h"

namespace {

using namespace std::chrono_literals;

// A code point accepted as an alternative path separator; the chevron case shows it splits
// segments like '>'.
const QString kChevron = QString::fromUcs4(U"\U0010018A");
const QString kNotFound = "The requested menu item couldn't be found";

class SelectMenuItem : public MenuActionFixture {
protected:
    // Defaults to an exact, case-sensitive title match in the fixture editor.
    static WexoTvk_SelectMenuItem byTitle(const QString& title,
                                          StringFilterEnum filter = StringFilterEnum::isExactly,
                                          bool caseInsensitive = false) {
        WexoTvk_SelectMenuItem action;
        action.it = editor();
        action.title = title;
        action.titleFilterSelection = filter;
        action.isFilterCaseInsensitive = caseInsensitive;
        return action;
    }
    static WexoTvk_SelectMenuItem byPath(const QString& path, bool caseInsensitive = false) {
        WexoTvk_SelectMenuItem action;
        action.it = editor();
        action.selectionOption = MenuItemFullSelection::path;
        action.path = path;
        action.isFilterCaseInsensitive = caseInsensitive;
        return action;
    }
};

TEST_F(SelectMenuItem, SelectsByEveryModeAndReturnsTheItem) {
    // Segments are trimmed and blank ones skipped, so numbering may have gaps (segment 1 is unset,
    // segment 3 blank). Three dots match an ellipsis and case is ignored, so edit, autofill,
    // contacts... finds Edit > AutoFill > Contacts….
    WexoTvk_SelectMenuItem segmented;
    segmented.it = editor();
    segmented.selectionOption = MenuItemFullSelection::segmentedPath;
    segmented.mainMenuItem = "edit";
    segmented.pathSegment2 = " autofill ";
    segmented.pathSegment3 = "  ";
    segmented.pathSegment4 = "contacts...";
    segmented.isFilterCaseInsensitive = true;

    // 'Window' ends both File's Close Window and the Window menu's own title, and Close Window is
    // returned, so File's items are searched before later menus; 'Find N' skips Find… and finds
    // Find Next. Path text drops empty segments and blanks around them, so '  >Edit>>  Find >Find
    // Next  > ' is Edit/Find/Find Next.
    const struct {
        const char* name;
        WexoTvk_SelectMenuItem action;
        QString pressed;
    } cases[] = {
        {"exact title", byTitle("Copy"), "Edit/Copy"},
        {"dots for the ellipsis", byTitle("Contacts..."), "Edit/AutoFill/Contacts…"},
        {"contains", byTitle("PDF", StringFilterEnum::contains), "File/Export/As PDF…"},
        {"begins with", byTitle("Find N", StringFilterEnum::beginsWith), "Edit/Find/Find Next"},
        {"ends with", byTitle("Window", StringFilterEnum::endsWith), "File/Close Window"},
        {"regex", byTitle("^Save\\s", StringFilterEnum::regex), "File/Save As…"},
        {"case-insensitive", byTitle("PASTE", StringFilterEnum::isExactly, true), "Edit/Paste"},
        {"path", byPath("Edit > AutoFill > Contacts…"), "Edit/AutoFill/Contacts…"},
        {"path with stray blanks and separators", byPath("  >Edit>>  Find >Find Next  > "),
         "Edit/Find/Find Next"},
        {"path with chevrons", byPath("File " + kChevron + " Export" + kChevron + "As PDF..."),
         "File/Export/As PDF…"},
        {"case-insensitive path", byPath("edit > find > find next", true), "Edit/Find/Find Next"},
        {"segmented path", segmented, "Edit/AutoFill/Contacts…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop().clearJournal();
        const auto result = run(c.action);
        ASSERT_TRUE(result) << result.error().toStdString();
        ASSERT_TRUE(*result);
        // The returned path joins the segments with " > ": Edit/Paste becomes Edit > Paste.
        EXPECT_EQ((*result)->path, c.pressed.split('/').join(" > "));
        EXPECT_EQ((*result)->app.id, "com.example.Editor");
        EXPECT_EQ(touched("press"), QStringList{"menu:com.example.Editor:" + c.pressed});
        // None of these items has a submenu, so nothing is opened before pressing.
        EXPECT_TRUE(touched("pick").isEmpty());
    }
    // Every successful run is counted once.
    EXPECT_EQ(runCount(), std::size(cases));
}

TEST_F(SelectMenuItem, AStoppedRunSelectsNothing) {
    // A stop requested before the run makes both the title and path lookups find nothing, reported
    // as not found, and nothing is pressed.
    std::stop_source stop;
    stop.request_stop();
    for (const auto& action : {byTitle("Copy"), byPath("Edit > Copy")}) {
        const auto result = run(action, stop.get_token());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), kNotFound);
    }
    EXPECT_TRUE(touched("press").isEmpty());
}

// Run as the host runs it, the stopped look-up is reported as the stop, not as "not found".
TEST_F(SelectMenuItem, AStoppedRunSaysItWasStopped) {
    std::stop_source stop;
    stop.request_stop();
    try {
        // runAsHost takes raw parameter values, and the stopped run reaches the caller as a thrown
        // user-facing error.
        TestSupport::runAsHost<WexoTvk_SelectMenuItem>(
            {{"it", "com.example.Editor"}, {"title", "Copy"}}, {}, stop.get_token());
        FAIL() << "expected the run to fail";
    } catch (const Platform::UserFacingError& error) {
        EXPECT_EQ(error.localizedDescription(), "The run was stopped before the action finished.");
    }
    EXPECT_TRUE(touched("press").isEmpty());
}

TEST_F(SelectMenuItem, OpensASubMenuBeforePressingIt) {
    // Format is a menu: it is picked to open it and then pressed.
    const auto result = run(byTitle("Format"));
    ASSERT_TRUE(result);
    EXPECT_EQ(touched("pick"), QStringList{"menu:com.example.Editor:Format"});
    EXPECT_EQ(touched("press"), QStringList{"menu:com.example.Editor:Format"});
}

TEST_F(SelectMenuItem, RunsTheItemsCommand) {
    // The fixture desktop carries out the item's command, so pressing Window > Minimize minimizes
    // window 701.
    ASSERT_TRUE(run(byPath("Window > Minimize")));
    EXPECT_EQ(window(701)["minimized"], true);
}

TEST_F(SelectMenuItem, SelectsAReferenceReturnedByGetMenuItem) {
    WexoTvk_GetMenuItemReference get;
    get.it = editor();
    get.title = "Find…";
    const auto reference = run(get);
    ASSERT_TRUE(reference && *reference);

    WexoTvk_SelectMenuItem select;
    // The target is not the editor, yet the press lands in the editor: the reference's own app
    // decides where the item is pressed.
    select.it = target(".focussed");
    select.selectionOption = MenuItemFullSelection::reference;
    select.menuItem = **reference;
    const auto result = run(select);
    ASSERT_TRUE(result) << result.error().toStdString();
    EXPECT_EQ((*result)->pathSegments, std::vector<QString>({"Edit", "Find", "Find…"}));
    EXPECT_EQ(touched("press"), QStringList{"menu:com.example.Editor:Edit/Find/Find…"});
}

TEST_F(SelectMenuItem, PausesAfterSelecting) {
    auto action = byTitle("Copy");
    // The chosen delay is the last sleep on the fixture clock after pressing.
    action.postActionDelay = PostActionDelay::s1_0;
    ASSERT_TRUE(run(action));
    ASSERT_FALSE(clock().sleeps().empty());
    EXPECT_EQ(clock().sleeps().back(), 1s);

    const auto before = clock().sleeps().size();
    ASSERT_TRUE(run(byTitle("Copy")));
    // The launch's own pause only: no pause after pressing.
    EXPECT_EQ(clock().sleeps().size(), before + 1);
    EXPECT_EQ(clock().sleeps().back(), 200ms);
}

TEST_F(SelectMenuItem, FailuresAndWhetherTheyAreCounted) {
    WexoTvk_SelectMenuItem noReference;
    noReference.it = editor();
    noReference.selectionOption = MenuItemFullSelection::reference;

    WexoTvk_SelectMenuItem quitReference = noReference;
    // A reference to an item in an app that isn't running.
    quitReference.menuItem = MenuItemEntity{};
    quitReference.menuItem->app = {"com.example.Idle", "Idle"};
    quitReference.menuItem->pathSegments = {"File", "Open"};

    auto noMenuBar = byTitle("Copy");
    noMenuBar.it = target("com.example.Agent");
    auto notLaunched = byTitle("Copy");
    notLaunched.it = target("com.example.Broken");
    WexoTvk_SelectMenuItem allBlank;
    allBlank.it = editor();
    allBlank.selectionOption = MenuItemFullSelection::segmentedPath;
    allBlank.mainMenuItem = " ";

    // counted is how much runCount() grows. Failures found before the lookup (launch, blank title,
    // blank path, missing reference) are not counted, while every failed lookup is. A bad regular
    // expression and an all-blank segmented path are lookups that find nothing, not missing
    // values.
    const struct {
        const char* name;
        WexoTvk_SelectMenuItem action;
        QString message;
        int counted;
    } cases[] = {
        {"app can't be launched", notLaunched, "The app couldn't be activated or launched", 0},
        {"blank title", byTitle(" \n"), "A value for \"Menu item title\" is needed.", 0},
        {"blank path", byPath(""), "A value for \"Menu item path\" is needed.", 0},
        {"no reference", noReference, "A value for \"Menu item reference\" is needed.", 0},
        {"reference's app not running", quitReference, "The app couldn't be activated or launched",
         1},
        {"no menu bar", noMenuBar, "The app doesn't have a menu bar", 1},
        {"no such title", byTitle("copy"), kNotFound, 1},
        {"bad pattern", byTitle("(", StringFilterEnum::regex), kNotFound, 1},
        {"path below a plain item", byPath("Edit > Copy > More"), kNotFound, 1},
        {"all segments blank", allBlank, kNotFound, 1},
        // A disabled item is not pressed.
        {"disabled item", byTitle("Redo"), "The requested menu item is not active or enabled", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop().clearJournal();
        const qint64 before = runCount();
        const auto result = run(c.action);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.message);
        EXPECT_EQ(runCount() - before, c.counted);
        EXPECT_TRUE(touched("press").isEmpty());
    }
    // The reference lookup never launches the reference's application.
    EXPECT_EQ(application("com.example.Idle")["running"], false);
}

TEST_F(SelectMenuItem, LaunchesBeforeRejectingABlankTitleAndLogsAMissingApp) {
    // The idle app is launched before the blank title is rejected.
    auto blank = byTitle(" ");
    blank.it = target("com.example.Idle");
    EXPECT_FALSE(run(blank));
    EXPECT_EQ(application("com.example.Idle")["running"], true);

    // Captures log output so the error logged for an app that can't be found can be read back.
    Platform::LogCapture log;
    auto missing = byTitle("Copy");
    missing.it = target("com.example.Nowhere");
    EXPECT_FALSE(run(missing));
    EXPECT_EQ(log.messages(Platform::LogLevel::error, "WexoTvk_SelectMenuItem"),
              std::vector<QString>{"App could not be found"});
}

TEST_F(SelectMenuItem, PressesAnItemWhoseStateCantBeRead) {
    // The fault makes reading File/Print's enabled attribute fail; the action presses the item
    // anyway rather than reporting it as disabled.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Odd", "name": "Odd",
        "bundlePath": "/Applications/Odd.app", "running": true, "pid": 720,
        "menuBar": [{"title": "File", "items": [{"title": "Print"}]}],
        "faults": [{"element": "menu:File/Print", "attribute": "AXEnabled", "error": -25204}]}]})");
    auto action = byTitle("Print");
    action.it = target("com.example.Odd");
    ASSERT_TRUE(run(action));
    EXPECT_EQ(touched("press"), QStringList{"menu:com.example.Odd:File/Print"});
}

}  // namespace
