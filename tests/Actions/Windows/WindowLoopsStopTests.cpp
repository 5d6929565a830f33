// The window actions ask the application something for each entry of a list; a stop requested
// while one entry is handled ends the loop before the next.

#include <gtest/gtest.h>

#include <functional>

#include "Actions/Windows/GetWindowsFilters.h"
#include "Actions/Windows/MaximizeWindows.h"
#include "Actions/Windows/MinimizeWindows.h"
#include "WindowStateFixture.h"
#include "support/TamperedAccessibility.h"

namespace {

class WindowLoopsStop : public WindowStateFixture {
protected:
    // Requests the stop at the first read of the attribute of the element at the path.
    std::stop_token stopAtRead(const QString& path, const QString& attribute) {
        const Platform::AXElement watched = element(path);
        EXPECT_FALSE(watched.isNull()) << path.toStdString();
        Platform::setAccessibilityProvider(std::make_shared<TestSupport::TamperedAccessibility>(
            Platform::accessibilityProvider(),
            [=, stop = stop_](const Platform::AXElement& e, const QString& a,
                              Platform::AXValue&) mutable -> std::optional<Platform::AXError> {
                if (e == watched && a == attribute) stop.request_stop();
                return std::nullopt;
            }));
        return stop_.get_token();
    }
    static QStringList numbers(const std::vector<std::shared_ptr<AxeWindow>>& windows) {
        QStringList shown;
        for (const auto& window : windows) shown << QString::number(*window->windowNumber());
        return shown;
    }
    // What the desktop journal records of one kind after the action ran on the entries.
    template <class Action, class State>
    QStringList touchedBy(const std::vector<WindowEntity>& entries, State state,
                          std::stop_token stop, const QString& kind) const {
        Action action;
        action.windows = entries;
        action.desiredState = state;
        EXPECT_TRUE(run(action, std::move(stop)));
        return touched(kind);
    }
    static QStringList titles(const std::vector<WindowEntity>& entries) {
        QStringList shown;
        for (const auto& entry : entries) shown << entry.title;
        return shown;
    }

    std::stop_source stop_;
};

TEST_F(WindowLoopsStop, AStopEndsEachLoopBetweenEntries) {
    using Visibility = WindowVisibilitySelection;
    // Inbox (77), Compose (78, the focused window), Palette (79), Broken (81, its minimized
    // state unreadable).
    const auto entries = snapshots({77, 78, 79, 81});
    const struct {
        const char* name;
        // Where the stop comes: a read made while the first or second entry is handled.
        QString path;
        QString attribute;
        std::function<QStringList(std::stop_token)> run;
        QStringList expected;
    } cases[] = {
        {"Get Windows visibility",
         "window:78",
         "AXMinimized",
         [&](std::stop_token stop) {
             return titles(windowsMatchingVisibility(entries, Visibility::visible, stop));
         },
         {"Inbox", "Compose"}},
        {"Filter List visibility",
         "window:78",
         "AXMinimized",
         [&](std::stop_token stop) {
             return titles(filterByVisibility(entries, Visibility::noFiltering, stop));
         },
         {"Inbox", "Compose"}},
        // The first entry's test reads the application's focused window.
        {"focused window",
         "app:com.example.mail",
         "AXFocusedWindow",
         [&](std::stop_token stop) { return titles(focusedWindows(entries, stop)); },
         {}},
        // Each entry is resolved through the application's windows.
        {"resolving snapshots",
         "app:com.example.mail",
         "AXWindows",
         [&](std::stop_token stop) { return numbers(axeWindowsFromEntities(entries, stop)); },
         {"77"}},
        {"Minimize",
         "window:77",
         "AXMinimized",
         [&](std::stop_token stop) {
             return touchedBy<WexoTvk_MinimizeWindows>(
                 entries, WexoTvk_MinimizeWindows::WindowMinimizeSelection::enable, stop, "set");
         },
         {"window:77"}},
        {"Maximize",
         "window:77",
         "AXZoomButton",
         [&](std::stop_token stop) {
             return touchedBy<WexoTvk_MaximizeWindows>(
                 entries, WexoTvk_MaximizeWindows::WindowMaximizeSelection::toggle, stop, "press");
         },
         {"window:77/zoomButton"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadDesktop(windowStateDesktop);
        stop_ = {};
        EXPECT_EQ(c.run(stopAtRead(c.path, c.attribute)).join(", ").toStdString(),
                  c.expected.join(", ").toStdString());
    }
}

TEST_F(WindowLoopsStop, AStoppedTitleFilterKeepsNoMoreEntries) {
    const auto entries = snapshots({77, 78, 79});
    EXPECT_EQ(
        titles(windowsMatchingTitle(entries, WindowTitleFilterEnum::contains, "o", false, {})),
        (QStringList{"Inbox", "Compose"}));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(
        windowsMatchingTitle(entries, WindowTitleFilterEnum::contains, "o", false, stop.get_token())
            .empty());
}

}  // namespace
