/*
 * Checks the action that filters a given list of window snapshots. It keeps only snapshots whose
 * windows still exist, in the order given, then applies the visibility, type and title filters and
 * the first-or-all choice. Input comes from the list-windows action run on the mail app, and
 * results are compared by title.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Actions/Windows/FilterListOfWindows.h"
#include "Actions/Windows/GetWindows.h"
#include "Platform/Log/LogCapture.h"
#include "WindowActionFixture.h"

using WindowActionTest::Fixture;

namespace {

class FilterList : public Fixture {
protected:
    // Snapshots of every mail window, in the order Inbox, Palette, Archive 2023, Old.
    std::vector<WindowEntity> mailWindows() {
        return windowsOf(run<WexoTvk_ListWindows>({{"it", "com.example.mail"}}));
    }
    QStringList filter(const std::vector<WindowEntity>& windows,
                       Platform::ParameterValues values = {}) {
        // The snapshots are passed as the windows parameter; the other filter settings come from
        // values.
        values["windows"] = listOf(windows);
        return titlesOf(run<WexoTvk_FilterWindowsList>(values));
    }
};

}  // namespace

TEST_F(FilterList, KeepsTheSnapshotsWhoseWindowsStillExistInInputOrder) {
    auto windows = mailWindows();
    // Reversing shows that the output follows input order: Old, Archive 2023, Palette, with the
    // closed Inbox dropped.
    std::reverse(windows.begin(), windows.end());
    closeInbox();
    const qint64 before = runCount();
    EXPECT_EQ(filter(windows), (QStringList{"Old", "Archive 2023", "Palette"}));
    EXPECT_EQ(runCount(), before + 1);
    // The snapshots come back unchanged.
    const auto kept = windowsOf(run<WexoTvk_FilterWindowsList>({{"windows", listOf(windows)}}));
    EXPECT_EQ(kept[0], windows[0]);
    // Get Windows with the same settings returns every snapshot it made.
    EXPECT_EQ(titlesOf(mailWindows()), (QStringList{"Palette", "Archive 2023", "Old"}));
}

TEST_F(FilterList, ChoicesAndFilters) {
    const auto windows = mailWindows();
    struct Case {
        const char* what;
        Platform::ParameterValues values;
        QStringList titles;
    };
    // 'first' is applied after the filters, so with minimized it gives Archive 2023. An invalid
    // pattern matches no window, so first gets nothing instead of an error.
    const Case cases[] = {
        {"first", {{"listSelection", "first"}}, {"Inbox"}},
        {"first after filtering",
         {{"listSelection", "first"}, {"visibilitySelection", "minimized"}},
         {"Archive 2023"}},
        {"floating", {{"typeSelection", "floating"}}, {"Palette"}},
        {"visible", {{"visibilitySelection", "visible"}}, {"Inbox", "Palette", "Old"}},
        {"title contains",
         {{"titleFilterSelection", "contains"}, {"title", "e"}},
         {"Palette", "Archive 2023"}},
        {"title ends with, case-insensitive",
         {{"titleFilterSelection", "endsWith"},
          {"title", "OX"},
          {"isTitleFilterCaseInsensitive", true}},
         {"Inbox"}},
        {"nothing left",
         {{"listSelection", "first"}, {"titleFilterSelection", "regex"}, {"title", "["}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filter(windows, c.values), c.titles);
    }
    // An empty input list gives an empty result.
    EXPECT_EQ(filter({}), QStringList{});
}

TEST_F(FilterList, LogsEachResultAtDebugLevel) {
    const auto windows = mailWindows();
    Platform::LogCapture capture;
    filter(windows, {{"listSelection", "first"}});
    // One run logs one debug message under the action's category.
    EXPECT_EQ(capture.messages(Platform::LogLevel::debug, "WexoTvk_FilterWindowsList").size(), 1u);
}
