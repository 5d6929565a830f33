/*
 * Tests the window-condition action. Each test builds an action from a fixture snapshot of a
 * numbered window plus a condition, runs it, and compares the boolean answer with the live
 * simulated state. The cases check each condition on windows 77 to 82 and show that the answer
 * follows the live window even when the snapshot is stale. They also check that standard and
 * floating are opposite for windows 77 to 86, that a closed window gives the not-found error
 * without being counted, and the summary sentence and condition option order.
 */
#include "Actions/Windows/IsThisWindow.h"
#include "WindowStateFixture.h"

namespace {

using enum WindowConditionSelection;

class IsThisWindow : public WindowStateFixture {
protected:
    // The snapshot is taken when the action is built, so any later change to the desktop leaves
    // `action.window` as it was.
    static WexoTvk_TestWindowForX test(std::uint32_t number, WindowConditionSelection condition) {
        WexoTvk_TestWindowForX action;
        action.window = snapshot(number);
        action.condition = condition;
        return action;
    }
};

// Window 81 is the one whose attributes can't be read: minimized, fullscreen, modal and floating
// then read as false, while standard reads as true.
TEST_F(IsThisWindow, AnswersEachConditionFromTheLiveWindow) {
    const struct {
        std::uint32_t window;
        WindowConditionSelection condition;
        bool expected;
    } cases[] = {
        {77, isMainWindow, true},
        {78, isMainWindow, false},
        {78, isFocusedWindow, true},
        {77, isFocusedWindow, false},
        {80, isMinimized, true},
        {77, isMinimized, false},
        {80, isFullScreen, true},
        {77, isFullScreen, false},
        {78, isModalWindow, true},
        {77, isModalWindow, false},
        {77, isStandardWindow, true},
        {78, isStandardWindow, true},  // a dialog is not floating
        {79, isStandardWindow, false},
        {79, isFloatingWindow, true},
        {82, isFloatingWindow, true},
        {77, isFloatingWindow, false},
        // Unreadable: a value of the wrong type, an unsupported attribute, a read error, an
        // unreadable subrole (which counts as standard).
        {81, isMinimized, false},
        {81, isFullScreen, false},
        {81, isModalWindow, false},
        {81, isStandardWindow, true},
        {81, isFloatingWindow, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("window %1, %2")
                         .arg(c.window)
                         .arg(Platform::rawValue(c.condition))
                         .toStdString());
        // The ASSERT stops on an error result before it is dereferenced.
        const auto result = run(test(c.window, c.condition));
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(*result, c.expected);
    }
    // Each successful check counts one run, so the total equals the number of cases.
    EXPECT_EQ(runCount(), std::ssize(cases));
}

TEST_F(IsThisWindow, ReadsTheWindowNowNotTheSnapshot) {
    // The snapshot is taken while 77 is not minimized, and the desktop is changed afterwards.
    auto action = test(77, isMinimized);
    desktop().withState([](Platform::Simulated::DesktopState& state) {
        Platform::Simulated::setMinimized(state, state.windowWithNumber(77), true);
    });
    // The action answers true from the live window while the snapshot it was given still says
    // false.
    EXPECT_EQ(run(action), true);
    EXPECT_FALSE(action.window.isMinimized);
}

TEST_F(IsThisWindow, StandardAndFloatingAreAlwaysOpposite) {
    // Windows 77 through 86 include the unreadable 81 and the dialog 78, and for each one exactly
    // one of the two conditions holds.
    for (std::uint32_t number = 77; number <= 86; ++number) {
        SCOPED_TRACE(number);
        const auto standard = run(test(number, isStandardWindow));
        const auto floating = run(test(number, isFloatingWindow));
        ASSERT_TRUE(standard && floating);
        EXPECT_NE(*standard, *floating);
    }
}

TEST_F(IsThisWindow, AClosedWindowIsNotFoundAndNotCounted) {
    auto action = test(77, isMainWindow);
    // The window is closed after the snapshot, so the lookup fails and no run is counted.
    closeWindow(77);
    EXPECT_EQ(run(action), std::unexpected(QString("The requested window couldn't be found")));
    EXPECT_EQ(runCount(), 0);
}

TEST_F(IsThisWindow, SummaryAndConditionsInOrder) {
    const auto& definition = WexoTvk_TestWindowForX::definition();
    // Both parameters are filled, so the sentence embeds the window's display text "Mail: Inbox"
    // and the phrase for the chosen condition.
    const auto summary = definition.summary(
        {{"window", Platform::IntentValueTraits<WindowEntity>::toValue(snapshot(77))},
         {"condition",
          Platform::IntentValueTraits<WindowConditionSelection>::toValue(isFloatingWindow)}});
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->sentenceText(definition), "Is window Mail: Inbox a floating window?");

    const auto options = definition.options("condition");
    ASSERT_TRUE(options);
    QStringList shown;
    // Only the first option section is read; its titles must follow the order in which the
    // conditions are declared.
    for (const auto& item : options->sections.at(0).items) shown << item.title;
    EXPECT_EQ(shown, QStringList({"the main window of its app", "the focused window of its app",
                                  "minimized", "fullscreen", "a modal window", "a standard window",
                                  "a floating window"}));
}

}  // namespace
