/*
 * Checks the action that focuses a window from a snapshot: it raises that window within its own
 * application without activating the application, and returns the snapshot it was given. A window
 * that no longer exists, or whose snapshot can't identify it, gives a not-found error and an
 * uncounted run. The last case checks the summary sentence built from a window value.
 */
#include "Actions/Windows/FocusWindow.h"
#include "WindowStateFixture.h"

namespace {

class FocusWindow : public WindowStateFixture {
protected:
    static WexoTvk_FocusWindow focus(const WindowEntity& window) {
        WexoTvk_FocusWindow action;
        action.window = window;
        return action;
    }
    // Window numbers of an app in the order the fixture desktop lists them; after raising, the
    // raised window comes first.
    QList<qint64> windowOrder(const QString& bundleIdentifier) const {
        QList<qint64> numbers;
        for (const auto& window : application(bundleIdentifier)["windows"].toArray())
            numbers << window.toObject()["number"].toInteger();
        return numbers;
    }
};

TEST_F(FocusWindow, RaisesTheWindowWithinItsBackgroundApp) {
    const WindowEntity palette = snapshot(79);
    ASSERT_FALSE(palette.isFocused);

    const auto result = run(focus(palette));

    ASSERT_TRUE(result) << result.error().toStdString();
    EXPECT_EQ(*result, palette);  // the same snapshot, its focused flag still false
    EXPECT_EQ(touched("raise"), QStringList{"window:79"});
    const auto mail = application("com.example.mail");
    // The app's focused window and window order change; the returned snapshot does not.
    EXPECT_EQ(mail["focusedWindow"].toInteger(), 79);
    EXPECT_EQ(windowOrder("com.example.mail").first(), 79);
    // Mail stays in the background.
    EXPECT_TRUE(events("activate").isEmpty());
    // The frontmost app is still notes.
    EXPECT_EQ(desktop().toJson()["frontmost"].toString(), "com.example.notes");
    EXPECT_EQ(runCount(), 1);
}

TEST_F(FocusWindow, AClosedWindowIsNotFoundAndNotCounted) {
    const WindowEntity inbox = snapshot(77);
    // Closing after the snapshot is taken leaves a snapshot of a window that no longer exists.
    closeWindow(77);
    EXPECT_EQ(run(focus(inbox)),
              std::unexpected(QString("The requested window couldn't be found")));
    EXPECT_TRUE(touched("raise").isEmpty());
    EXPECT_EQ(runCount(), 0);
}

TEST_F(FocusWindow, AWindowWhoseNumberCouldNotBeReadIsNotFound) {
    WindowEntity inbox = snapshot(77);
    // An internal ID that the action can't resolve to a window.
    inbox.internalID = "512:00000";
    EXPECT_EQ(run(focus(inbox)),
              std::unexpected(QString("The requested window couldn't be found")));
    EXPECT_EQ(runCount(), 0);
}

TEST_F(FocusWindow, Summary) {
    const auto& definition = WexoTvk_FocusWindow::definition();
    const auto summary = definition.summary(
        {{"window", Platform::IntentValueTraits<WindowEntity>::toValue(snapshot(77))}});
    ASSERT_TRUE(summary);
    // The window is shown as its app name and title.
    EXPECT_EQ(summary->sentenceText(definition), "Focus window Mail: Inbox");
}

}  // namespace
