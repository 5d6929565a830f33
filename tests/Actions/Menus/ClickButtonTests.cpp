/*
 * Tests for the click-button action against the simulated desktop that MenuActionFixture loads.
 * They cover which button gets pressed for exact, partial, by-description and frontmost-app
 * lookups, and how disabled duplicates, missing windows, stop requests and surrounding blanks are
 * handled. They also check that the chosen pause follows the press. Each test builds its action
 * through the click helper, runs it like the host does, and checks the result or error text, the
 * desktop journal's "press" entries and the run counter.
 */
#include <chrono>

#include "Actions/Menus/ClickButton.h"
#include "MenuActionFixture.h"

namespace {

using namespace std::chrono_literals;

class ClickButton : public MenuActionFixture {
protected:
    // Aims at the Editor app unless told otherwise and leaves every other member at its default,
    // so whole-title matching applies; tests change members on the returned copy.
    static WexoTvk_ClickButton click(const QString& title, InteractionTarget it = editor()) {
        WexoTvk_ClickButton action;
        action.it = it;
        action.title = title;
        return action;
    }
};

TEST_F(ClickButton, PressesTheFirstEnabledMatchInTheFocusedWindow) {
    auto partial = click("Now");
    // Set before the table below, because the table stores its own copy of the action.
    partial.titlingSelection = TitleMatchingSelection::partialTitle;
    const struct {
        const char* name;
        WexoTvk_ClickButton action;
        QString pressed;
    } cases[] = {
        {"exact title", click("Send Now"), "window:701/button:Send Now"},
        {"frontmost app", click("Send Now", InteractionTarget::focussed()),
         "window:701/button:Send Now"},
        // The first "Keep" is disabled.
        {"second of two", click("Keep"), "window:701/button:Store"},
        {"by description", click("Print"), "window:701/element:5"},
        {"partial title", partial, "window:701/button:Send Now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that touched("press") holds only this case's press and the
        // single-entry comparison below stays valid.
        desktop().clearJournal();
        const auto result = run(c.action);
        ASSERT_TRUE(result) << result.error().toStdString();
        EXPECT_EQ(*result, true);
        EXPECT_EQ(touched("press"), QStringList{c.pressed});
    }
    // Each successful run counts once, so five cases give a count of five.
    EXPECT_EQ(runCount(), std::size(cases));
}

TEST_F(ClickButton, AStoppedRunPressesNothing) {
    std::stop_source stop;
    // The stop is requested before the run starts, and the action reports it with the same
    // not-found message as a missing button.
    stop.request_stop();
    const auto result = run(click("Send Now"), stop.get_token());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "The requested button couldn't be found");
    EXPECT_TRUE(touched("press").isEmpty());
}

TEST_F(ClickButton, WholeTitleMatchingDoesNotTakeAPart) {
    // "Now" is only part of "Send Now", so the default whole-title matching finds nothing here,
    // although the partial mode above does.
    const auto result = run(click("Now"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "The requested button couldn't be found");
}

TEST_F(ClickButton, UsesTheMainWindowWithoutAFocusedOne) {
    // With no focused window on the first app, the lookup falls back to window 702, which holds
    // "Apply".
    desktop().withState(
        [](Platform::Simulated::DesktopState& state) { state.apps[0].focusedWindow = 0; });
    ASSERT_TRUE(run(click("Apply")));
    EXPECT_EQ(touched("press"), QStringList{"window:702/button:Apply"});
}

TEST_F(ClickButton, TheJournalNamesThePressedButtonWhenTitlesRepeat) {
    // Two buttons share the title "OK" and only the second is enabled, so the journal has to name
    // the pressed one by its element index.
    loadDesktop(R"({"applications": [{"bundleIdentifier": "com.example.Editor", "running": true,
        "bundlePath": "/Applications/Editor.app", "windows": [{"number": 5, "children": [
            {"role": "AXButton", "title": "OK", "enabled": false},
            {"role": "AXButton", "title": "OK"}]}]}]})");
    ASSERT_TRUE(run(click("OK")));
    // "window:5/button:OK" would name the first, disabled one.
    EXPECT_EQ(touched("press"), QStringList{"window:5/element:1"});
}

TEST_F(ClickButton, LooksTheTitleUpWithItsBlanks) {
    // The leading blank is kept during lookup, so " Send Now" does not match "Send Now".
    EXPECT_EQ(run(click(" Send Now")).error(), "The requested button couldn't be found");
}

TEST_F(ClickButton, PausesAfterClicking) {
    auto action = click("Send Now");
    action.postActionDelay = PostActionDelay::s1_0;
    ASSERT_TRUE(run(action));
    // back() is the most recent sleep, which is the one-second post-action pause that
    // PostActionDelay::s1_0 selects.
    EXPECT_EQ(clock().sleeps().back(), 1s);
}

TEST_F(ClickButton, FailuresAndErrorHandling) {
    // A blank title and a failed launch still raise under returnNothing. A title with no button,
    // or only disabled ones, gives no value instead. The blank title counts no run, while every
    // other case counts one.
    const FailureCase<WexoTvk_ClickButton> cases[] = {
        {"blank title", click(" \n\t"), "A value for \"Button title\" is needed.", false, 0},
        {"app can't be launched", click("Send Now", target("com.example.Broken")),
         "The app couldn't be activated or launched", false, 1},
        {"no window", click("Send Now", target("com.example.Agent")),
         "The requested window couldn't be found", false, 1},
        {"no such button", click("Send Later"), "The requested button couldn't be found", true, 1},
        {"only disabled matches", click("Archive All"),
         "The requested button is not active or enabled", true, 1},
    };
    expectFailures(cases, &WexoTvk_ClickButton::errorHandlingSelection);
}

}  // namespace
