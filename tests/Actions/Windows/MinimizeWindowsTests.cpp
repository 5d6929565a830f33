/*
 * Tests the minimize action, which writes the minimized attribute only on windows not yet in the
 * desired state and returns its input list unchanged. The fixture desktop has 77 normal, 80
 * minimized and 81 answering the attribute with text, and the writes are read back from the
 * journal's set events. Further cases cover toggling and restoring the unreadable window, closed
 * windows in the input, the uncounted not-found error, and the summary sentence for each state.
 */
#include "Actions/Windows/MinimizeWindows.h"
#include "WindowStateFixture.h"

namespace {

using State = WexoTvk_MinimizeWindows::WindowMinimizeSelection;

class MinimizeWindows : public WindowStateFixture {
protected:
    static WexoTvk_MinimizeWindows minimize(std::vector<WindowEntity> windows, State state) {
        WexoTvk_MinimizeWindows action;
        action.windows = std::move(windows);
        action.desiredState = state;
        return action;
    }
    // Reads the live desktop rather than a snapshot.
    bool isMinimized(std::uint32_t number) const { return window(number)["minimized"].toBool(); }
    // The "AXMinimized" writes, as "window:N=true".
    QStringList minimizedWrites() const {
        QStringList writes;
        for (const auto& entry : events("set")) {
            const auto set = entry.toObject();
            // Only writes to this attribute are kept, so writes to other attributes can't change
            // the comparison.
            if (set["attribute"] == "AXMinimized")
                writes << set["element"].toString() + "=" +
                              (set["value"].toBool() ? "true" : "false");
        }
        return writes;
    }
};

TEST_F(MinimizeWindows, ChangesOnlyWindowsNotYetInTheDesiredState) {
    const struct {
        const char* name;
        State state;
        QStringList writes;
    } cases[] = {
        {"minimize", State::enable, {"window:77=true"}},
        {"restore", State::disable, {"window:80=false"}},
        {"toggle", State::toggle, {"window:77=true", "window:80=false"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The desktop is reloaded so writes from the previous case don't change which windows need
        // changing.
        loadDesktop(windowStateDesktop);
        const qint64 before = runCount();
        const auto result = run(minimize(snapshots({77, 80}), c.state));
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(minimizedWrites(), c.writes);
        EXPECT_EQ(runCount() - before, 1);
    }
    // After the toggle: the minimized window was restored, the normal one minimized.
    EXPECT_TRUE(isMinimized(77));
    EXPECT_FALSE(isMinimized(80));
}

TEST_F(MinimizeWindows, ToggleMinimizesAWindowWhoseStateCannotBeRead) {
    // Window 81 answers "AXMinimized" with a text: the toggle takes it as not minimized.
    ASSERT_TRUE(run(minimize(snapshots({81}), State::toggle)));
    EXPECT_EQ(minimizedWrites(), QStringList{"window:81=true"});
    EXPECT_TRUE(isMinimized(81));
}

TEST_F(MinimizeWindows, RestoreLeavesAWindowWhoseStateCannotBeReadAlone) {
    // "disable" reads the unreadable state as not minimized, so nothing is written, yet the run is
    // still counted.
    ASSERT_TRUE(run(minimize(snapshots({81}), State::disable)));
    EXPECT_TRUE(minimizedWrites().isEmpty());
    EXPECT_EQ(runCount(), 1);
}

TEST_F(MinimizeWindows, HandsTheInputListOnUnchangedIncludingClosedWindows) {
    const auto input = snapshots({77, 78, 79});
    closeWindow(78);
    const auto result = run(minimize(input, State::enable));
    ASSERT_TRUE(result) << result.error().toStdString();
    // The closed 78 gets no write but stays in the output, and the returned snapshots are the ones
    // passed in.
    EXPECT_EQ(*result, input);
    EXPECT_FALSE(result->at(0).isMinimized);  // snapshots are not refreshed
    EXPECT_EQ(minimizedWrites(), QStringList({"window:77=true", "window:79=true"}));
}

TEST_F(MinimizeWindows, NothingToActOnIsNotFoundAndNotCounted) {
    const auto closed = snapshots({77, 79});
    closeWindow(77);
    closeWindow(79);
    // An empty list and a list of only closed windows both give the not-found error, with no
    // writes and no counted run.
    for (const auto& windows : {std::vector<WindowEntity>{}, closed}) {
        SCOPED_TRACE(windows.size());
        EXPECT_EQ(run(minimize(windows, State::enable)),
                  std::unexpected(QString("The requested window couldn't be found")));
    }
    EXPECT_TRUE(minimizedWrites().isEmpty());
    EXPECT_EQ(runCount(), 0);
}

TEST_F(MinimizeWindows, SummaryLeadsWithTheChosenState) {
    const auto& definition = WexoTvk_MinimizeWindows::definition();
    for (const auto& [state, text] :
         {std::pair{State::enable, "Minimize window(s) Windows Reference(s)"},
          std::pair{State::disable, "Un-minimize window(s) Windows Reference(s)"},
          std::pair{State::toggle, "Toggle minimize state of window(s) Windows Reference(s)"}}) {
        // Only the state is supplied, so the windows parameter appears as its placeholder text
        // "Windows Reference(s)".
        const auto summary = definition.summary(
            {{"desiredState", Platform::IntentValueTraits<State>::toValue(state)}});
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->sentenceText(definition), text);
    }
}

}  // namespace
