/*
 * Tests the window-listing action against the simulated desktop that the shared fixture loads.
 * Each test builds parameter values, runs the action through `list`, and checks the titles or
 * fields of the returned windows. The cases cover the list choices "first", "focused" and "main",
 * each mixed with type, visibility and title filters. They also check that the focused window is
 * read from the application on every run, that absent or unreadable windows give an empty list,
 * that a stopped application is launched, and that an application that can't be opened throws only
 * after the run is counted.
 */
#include <gtest/gtest.h>

#include "Actions/Windows/GetWindows.h"
#include "Core/Accessibility/AxeError.h"
#include "Platform/Log/LogCapture.h"
#include "WindowActionFixture.h"

using WindowActionTest::Fixture;

namespace {

// Adds only `list` to the shared fixture, so every test here runs the same action.
class GetWindows : public Fixture {
protected:
    // Every caller passes "it" with a bundle identifier to choose the application whose windows
    // are listed.
    Platform::IntentValue list(Platform::ParameterValues values) {
        return run<WexoTvk_ListWindows>(values);
    }
};

}  // namespace

// The expected order is the application's own window order in the fixture desktop, not title
// order, and one run raises the count by exactly one.
TEST_F(GetWindows, ListsEverySnapshotInTheApplicationsOrderAndCountsTheRun) {
    const qint64 before = runCount();
    const auto windows = windowsOf(list({{"it", "com.example.mail"}}));
    EXPECT_EQ(titlesOf(windows), (QStringList{"Inbox", "Palette", "Archive 2023", "Old"}));
    EXPECT_EQ(windows[0].internalID, "512:77");
    EXPECT_EQ(runCount(), before + 1);
}

// Each case supplies only its choice and filter values; the loop adds "it" so that every case
// targets the same application.
TEST_F(GetWindows, ChoicesAndFilters) {
    struct Case {
        const char* what;
        Platform::ParameterValues values;
        QStringList titles;
    };
    // "first" is applied after the filters: with the floating filter it yields Palette, not Inbox,
    // and with filters that match nothing it yields an empty list, not an error. In the combined
    // case, standard drops Palette and visible drops Archive 2023; the regex needs one capital
    // followed only by lowercase letters, so Inbox and Old pass. Old is the window whose minimized
    // state can't be read.
    const Case cases[] = {
        {"first without filters", {{"listSelection", "first"}}, {"Inbox"}},
        {"first with filters that leave nothing",
         {{"listSelection", "first"}, {"titleFilterSelection", "isExactly"}, {"title", "none"}},
         {}},
        {"first with a filter",
         {{"listSelection", "first"}, {"typeSelection", "floating"}},
         {"Palette"}},
        {"standard windows", {{"typeSelection", "standard"}}, {"Inbox", "Archive 2023", "Old"}},
        {"floating windows", {{"typeSelection", "floating"}}, {"Palette"}},
        {"visible keeps an unreadable minimized state",
         {{"visibilitySelection", "visible"}},
         {"Inbox", "Palette", "Old"}},
        {"minimized drops it", {{"visibilitySelection", "minimized"}}, {"Archive 2023"}},
        {"title, case-insensitive",
         {{"titleFilterSelection", "isExactly"},
          {"title", "INBOX"},
          {"isTitleFilterCaseInsensitive", true}},
         {"Inbox"}},
        {"title, case-sensitive", {{"titleFilterSelection", "isExactly"}, {"title", "INBOX"}}, {}},
        {"every filter in turn",
         {{"typeSelection", "standard"},
          {"visibilitySelection", "visible"},
          {"titleFilterSelection", "regex"},
          {"title", "^[A-Z][a-z]+$"}},
         {"Inbox", "Old"}},
        {"focused ignores the filters",
         {{"listSelection", "focused"},
          {"titleFilterSelection", "contains"},
          {"title", "zzz"},
          {"typeSelection", "floating"}},
         {"Inbox"}},
        {"main ignores the filters",
         {{"listSelection", "main"},
          {"titleFilterSelection", "contains"},
          {"title", "zzz"},
          {"visibilitySelection", "minimized"}},
         {"Inbox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case table is const, so the values are copied before "it" is added.
        Platform::ParameterValues values = c.values;
        values["it"] = "com.example.mail";
        EXPECT_EQ(titlesOf(list(values)), c.titles);
    }
}

// Focused and main are read from the application on each run, so they can differ: focused gives
// Draft (78) while main gives Inbox (77).
TEST_F(GetWindows, FocusedAsksTheApplicationAfresh) {
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "bundlePath": "/Applications/Mail.app",
         "windows": [{"number": 77, "title": "Inbox"}, {"number": 78, "title": "Draft"}],
         "mainWindow": 77, "focusedWindow": 78}]})");
    EXPECT_EQ(titlesOf(list({{"it", "com.example.mail"}, {"listSelection", "focused"}})),
              QStringList{"Draft"});
    EXPECT_EQ(titlesOf(list({{"it", "com.example.mail"}, {"listSelection", "main"}})),
              QStringList{"Inbox"});

    // A null focused window gives an empty list rather than an error.
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "bundlePath": "/Applications/Mail.app",
         "windows": [{"number": 77, "title": "Inbox"}], "focusedWindow": null}]})");
    EXPECT_EQ(titlesOf(list({{"it", "com.example.mail"}, {"listSelection", "focused"}})),
              QStringList{});

    // The focused window's number cannot be read: its snapshot calls it focused (two missing
    // numbers are equal), but no live window can be found for it, so it is dropped.
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "bundlePath": "/Applications/Mail.app",
         "windows": [{"number": 77, "title": "Inbox"}, {"number": 78, "title": "Draft"}],
         "focusedWindow": 77,
         "faults": [{"element": "window:77", "windowNumber": "unreadable"}]}]})");
    // The full listing still returns both windows, so the focused window is dropped only when it
    // is looked up, not when windows are listed; the ASSERT guards the index into `all`.
    const auto all = windowsOf(list({{"it", "com.example.mail"}}));
    ASSERT_EQ(titlesOf(all), (QStringList{"Inbox", "Draft"}));
    EXPECT_TRUE(all[0].isFocused);
    EXPECT_EQ(titlesOf(list({{"it", "com.example.mail"}, {"listSelection", "focused"}})),
              QStringList{});
}

TEST_F(GetWindows, NoWindowsOrUnreadableWindowsIsAnEmptyList) {
    // An application that is known but has no windows gives an empty list.
    EXPECT_EQ(titlesOf(list({{"it", "com.example.notes"}})), QStringList{});
    // This time the read of the application's window list fails, and the result is still an empty
    // list rather than an exception.
    loadDesktop(R"({"applications": [
        {"bundleIdentifier": "com.example.mail", "name": "Mail", "running": true, "pid": 512,
         "bundlePath": "/Applications/Mail.app",
         "windows": [{"number": 77}],
         "faults": [{"element": "app", "attribute": "AXWindows", "error": -25204}]}]})");
    EXPECT_EQ(titlesOf(list({{"it", "com.example.mail"}})), QStringList{});
}

// The action launches an application that isn't running, lists its window, and leaves the desktop
// showing it as running.
TEST_F(GetWindows, OpensAnApplicationThatIsNotRunning) {
    EXPECT_EQ(titlesOf(list({{"it", "com.example.sketch"}})), QStringList{"Sketch 1"});
    EXPECT_EQ(application("com.example.sketch")["running"], true);
}

TEST_F(GetWindows, AnApplicationThatCantBeOpenedThrowsAfterCounting) {
    // A broken application and the ".systemwide" target both fail with the same activation
    // message.
    for (const char* target : {"com.example.broken", ".systemwide"}) {
        SCOPED_TRACE(target);
        const qint64 before = runCount();
        try {
            list({{"it", target}});
            FAIL() << "expected an error";
        } catch (const AxeError& error) {
            EXPECT_EQ(error.localizedDescription(), "The app couldn't be activated or launched");
        }
        // The count still rises by one although `list` threw, so the run is counted before the
        // open fails.
        EXPECT_EQ(runCount(), before + 1);
    }
}

TEST_F(GetWindows, LogsEachResultAtDebugLevel) {
    Platform::LogCapture capture;
    // The floating filter leaves only Palette, so exactly one debug message is expected, and it
    // carries that title in its dotted label layout.
    list({{"it", "com.example.mail"}, {"typeSelection", "floating"}});
    const auto logged = capture.messages(Platform::LogLevel::debug, "WexoTvk_ListWindows");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].contains("Title......: Palette")) << logged[0].toStdString();
}
