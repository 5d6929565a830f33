/*
 * Checks the filter functions shared by the list-windows and filter-windows actions.
 * matchesTitleFilter is tried for every filter kind with and without case, including Unicode
 * equivalence, invalid patterns and patterns that run too long. The visibility, type and title
 * helpers are run on snapshots of the fixture's mail windows, and the enumerations' raw values,
 * display texts and case order are pinned. The last case shows that an empty filter text keeps a
 * window with an empty title in both actions.
 */
#include <gtest/gtest.h>

#include "Actions/Windows/FilterListOfWindows.h"
#include "Actions/Windows/GetWindows.h"
#include "Actions/Windows/GetWindowsFilters.h"
#include "WindowActionFixture.h"

using WindowActionTest::Fixture;

TEST(MatchesTitleFilter, EveryFilterWithAndWithoutCase) {
    using enum WindowTitleFilterEnum;
    // One row: filter kind, filter text, whether case is ignored, window title and the expected
    // outcome.
    struct Case {
        WindowTitleFilterEnum filter;
        const char* text;
        bool caseInsensitive;
        const char* title;
        bool matches;
    };
    // isExactly with empty text matches only an empty title. Comparison treats a precomposed é and
    // e with a combining accent as equal, and folds case beyond ASCII (ÉTÉ and été). A pattern
    // that fails to compile matches nothing, not even a title equal to its text.
    const Case cases[] = {
        {noFiltering, "anything", false, "Inbox", true},
        {isExactly, "Inbox", false, "Inbox", true},
        {isExactly, "INBOX", false, "Inbox", false},
        {isExactly, "INBOX", true, "Inbox", true},
        {isExactly, "Inbox", false, "Inbox 2", false},
        {isExactly, "", false, "", true},
        {isExactly, "", false, "Inbox", false},
        {isExactly, "Caf\u00e9", false, "Cafe\u0301", true},  // canonically equivalent
        {isExactly, "\u00c9T\u00c9", true, "\u00e9t\u00e9", true},
        {contains, "box", false, "Inbox", true},
        {contains, "BOX", false, "Inbox", false},
        {contains, "BOX", true, "Inbox", true},
        {beginsWith, "In", false, "Inbox", true},
        {beginsWith, "in", false, "Inbox", false},
        {beginsWith, "in", true, "Inbox", true},
        {beginsWith, "", false, "Inbox", true},
        {endsWith, "box", false, "Inbox", true},
        {endsWith, "In", false, "Inbox", false},
        {endsWith, "", false, "Inbox", true},
        // The empty text is found at the start of every title, an empty one included.
        {beginsWith, "", false, "", true},
        {endsWith, "", true, "", true},
        {contains, "", false, "", true},
        {contains, "", false, "Inbox", true},
        {regex, "box", false, "Inbox", true},  // not anchored
        {regex, "^box", false, "Inbox", false},
        {regex, "^in", false, "Inbox", false},
        {regex, "^in", true, "Inbox", true},
        {regex, "[unclosed", false, "[unclosed", false},
        {regex, "[unclosed", true, "[unclosed", false},
        // The pattern is compiled as written: \D (a non-digit) stays \D when case is ignored.
        {regex, "^\\D+$", true, "Inbox", true},
        {regex, "^\\D+$", true, "2023", false},
        {regex, "\\W", true, "Inbox", false},
        // A pattern that backtracks without end gives up without a match.
        {regex, "(a+)+$", false, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!", false},
        // Matching the second branch takes millions of steps on 29 "a": more than one title may
        // take, also when the pattern asks for more. Quick patterns and settings still work.
        {regex, "^(?:(a|aa)+b|a)", false, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
        {regex, "^(?:(A|AA)+B|A)", true, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
        {regex, "(*LIMIT_MATCH=10000000)^(?:(a|aa)+b|a)", false, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaac",
         false},
        {regex, "(*UCP)^\\w+c$", false, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaac", true},
        {regex, "(*LIMIT_MATCH=10000000)^bc", false, "bcd", true},
    };
    // On failure the message names the filter's raw value, the text, whether case was ignored and
    // the title.
    for (const Case& c : cases) {
        EXPECT_EQ(matchesTitleFilter(c.text, c.filter, c.caseInsensitive, c.title), c.matches)
            << Platform::rawValue(c.filter).toStdString() << " \"" << c.text << "\" "
            << (c.caseInsensitive ? "ignoring case" : "") << " on \"" << c.title << "\"";
    }
}

// The visibility table: which entries each action's filter keeps.
TEST_F(Fixture, VisibilityFiltersDifferOnlyInNoFiltering) {
    const auto windows =
        windowsOf(run<WexoTvk_ListWindows>({{"it", "com.example.mail"}}));  // Inbox, ..., Old
    // Entries: a closed window, one whose minimized state can't be read, one not minimized,
    // one minimized.
    const std::vector<WindowEntity> entries{windows[0], windows[3], windows[1], windows[2]};
    // Closed after the snapshots are taken, so entries hold one snapshot of a missing window.
    closeInbox();
    using enum WindowVisibilitySelection;
    struct Row {
        WindowVisibilitySelection choice;
        QStringList getWindows;
        QStringList filterList;
    };
    // Only noFiltering differs: the list-windows helper keeps the closed Inbox, the filter-list
    // helper drops it. The window whose minimized state can't be read (Old) counts as visible in
    // both, not as minimized.
    const Row rows[] = {
        {noFiltering,
         {"Inbox", "Old", "Palette", "Archive 2023"},
         {"Old", "Palette", "Archive 2023"}},
        {visible, {"Old", "Palette"}, {"Old", "Palette"}},
        {minimized, {"Archive 2023"}, {"Archive 2023"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Platform::rawValue(row.choice).toStdString());
        EXPECT_EQ(titlesOf(windowsMatchingVisibility(entries, row.choice, {})), row.getWindows);
        EXPECT_EQ(titlesOf(filterByVisibility(entries, row.choice, {})), row.filterList);
    }
}

TEST_F(Fixture, TypeAndTitleFiltersReadOnlyTheSnapshots) {
    auto windows = windowsOf(run<WexoTvk_ListWindows>({{"it", "com.example.mail"}}));
    closeInbox();
    // Renames only the snapshot of the second window; the live window keeps its title.
    windows[1].title = "Renamed";
    // The closed Inbox is still kept and the renamed floating window is left out, so the type
    // filter reads only the snapshots' fields.
    EXPECT_EQ(titlesOf(windowsMatchingType(windows, WindowTypeSelection::standard)),
              (QStringList{"Inbox", "Archive 2023", "Old"}));
    EXPECT_EQ(titlesOf(windowsMatchingType(windows, WindowTypeSelection::noFiltering)).size(), 4);
    // The title filter finds the renamed snapshot, so it reads the snapshot's title, not the
    // window's.
    EXPECT_EQ(
        titlesOf(windowsMatchingTitle(windows, WindowTitleFilterEnum::beginsWith, "Re", false, {})),
        QStringList{"Renamed"});
}

TEST(WindowListEnumerations, RawValuesDisplaysAndOrder) {
    // Formats each case as raw value=display text, in the order allCases gives.
    auto cases = [](auto values) {
        QStringList shown;
        for (auto value : values)
            shown << Platform::rawValue(value) + "=" + Platform::caseDisplay(value);
        return shown;
    };
    using List = WexoTvk_ListWindows::AppWindowsListSelection;
    EXPECT_EQ(Platform::typeDisplay<List>(), "Which windows to return");
    EXPECT_EQ(cases(Platform::allCases<List>()),
              (QStringList{"all=all windows", "first=the first window",
                           "focused=the focused window", "main=the main window"}));
    // The filter-list choice offers only all and first, under the same display title.
    EXPECT_EQ(Platform::typeDisplay<WindowListSelection>(), "Which windows to return");
    EXPECT_EQ(cases(Platform::allCases<WindowListSelection>()),
              (QStringList{"all=all windows", "first=the first window"}));
    EXPECT_EQ(Platform::typeDisplay<WindowVisibilitySelection>(), "Window visibility");
    EXPECT_EQ(cases(Platform::allCases<WindowVisibilitySelection>()),
              (QStringList{"noFiltering=no", "visible=visible windows only",
                           "minimized=minimized windows only"}));
    EXPECT_EQ(Platform::typeDisplay<WindowTitleFilterEnum>(), "Window title filter");
    EXPECT_EQ(cases(Platform::allCases<WindowTitleFilterEnum>()),
              (QStringList{"noFiltering=no", "isExactly=is …", "contains=contains …",
                           "beginsWith=begins with …", "endsWith=ends with …",
                           "regex=matches regular expression …"}));
    // Raw values are matched case-sensitively: "Regex" is not "regex".
    EXPECT_EQ(Platform::enumFromRawValue<WindowTitleFilterEnum>("Regex"), std::nullopt);
    EXPECT_EQ(Platform::enumFromRawValue<List>("focused"), List::focused);
}

TEST_F(Fixture, AnEmptyFilterTextKeepsAWindowWithAnEmptyTitle) {
    // A mail app with one window with an empty title and one titled Inbox.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.mail", "name": "Mail",
        "running": true, "pid": 512, "bundlePath": "/Applications/Mail.app",
        "windows": [{"number": 77, "title": ""}, {"number": 78, "title": "Inbox"}]}]})");
    // Snapshots of both windows, passed as input to the filter-list action.
    const auto all = run<WexoTvk_ListWindows>({{"it", "com.example.mail"}});
    // For each of these filters, an empty text keeps both windows in both actions.
    for (const char* filter : {"beginsWith", "endsWith", "contains"}) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(
            titlesOf(run<WexoTvk_ListWindows>(
                {{"it", "com.example.mail"}, {"titleFilterSelection", filter}, {"title", ""}})),
            (QStringList{"", "Inbox"}));
        EXPECT_EQ(titlesOf(run<WexoTvk_FilterWindowsList>(
                      {{"windows", all}, {"titleFilterSelection", filter}, {"title", ""}})),
                  (QStringList{"", "Inbox"}));
    }
}
