/*
 * Tests the helpers that open the onboarding window and look up the main window. The onboarding
 * window lives for the whole process, so SetUp resets the assistive-access default and closes any
 * window a previous test left open, and shownOnboarding reaches the onboarding view through that
 * window. The tests check that a second show reuses the same window and title, that a window still
 * on screen keeps its step while a closed one starts again at step 1, that Finish hides it, and
 * that the main window is picked out by its object name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

#include "App/DefaultsKeys.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Defaults/Defaults.h"
#include "Views/OnboardingFlow.h"
#include "Views/OnboardingNavPartial.h"
#include "Views/OnboardingView.h"
#include "Views/WexoWindows.h"

namespace {

// Returns null when no onboarding window has been made yet, so callers can assert on it before
// touching the flow.
OnboardingView* shownOnboarding() {
    QWidget* window = Wexo::Windows::onboardingWindow();
    return window ? window->findChild<OnboardingView*>() : nullptr;
}

class WexoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Access starts as not granted in every test, so the onboarding steps behave the same
        // whichever test ran first.
        Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, false);
        // The window outlives each test (it lives for the process): start from a closed one.
        if (QWidget* window = Wexo::Windows::onboardingWindow()) window->close();
    }
};

TEST_F(WexoWindowsTest, TheOnboardingWindowIsMadeOnceAtItsFixedSize) {
    Wexo::Windows::showOnboardingWindow("Set up " + Wexo::App::name());
    QWidget* window = Wexo::Windows::onboardingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Set up Trevalk");
    EXPECT_EQ(window->size(), QSize(600, 600));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // not resizable
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    ASSERT_NE(shownOnboarding(), nullptr);
    EXPECT_EQ(shownOnboarding()->flow().currentStepNo(), 1);

    // A second call reuses the window made by the first, so the title passed here is not applied.
    Wexo::Windows::showOnboardingWindow("Another title");
    EXPECT_EQ(Wexo::Windows::onboardingWindow(), window);
    EXPECT_EQ(window->windowTitle(), "Set up Trevalk");
}

TEST_F(WexoWindowsTest, AVisibleWindowKeepsItsStepAndAClosedOneStartsAfresh) {
    Wexo::Windows::showOnboardingWindow();
    OnboardingView* view = shownOnboarding();
    ASSERT_NE(view, nullptr);
    view->flow().goToNextStep();

    Wexo::Windows::showOnboardingWindow();  // still open: same view, same step
    EXPECT_EQ(shownOnboarding(), view);
    EXPECT_EQ(shownOnboarding()->flow().currentStepNo(), 2);

    Wexo::Windows::onboardingWindow()->close();  // hidden, not destroyed
    ASSERT_NE(Wexo::Windows::onboardingWindow(), nullptr);
    Wexo::Windows::showOnboardingWindow();
    EXPECT_TRUE(Wexo::Windows::onboardingWindow()->isVisible());
    ASSERT_NE(shownOnboarding(), nullptr);
    // Reopening a closed window rebuilds the flow, so the step is 1 again, not the 2 reached
    // before the close.
    EXPECT_EQ(shownOnboarding()->flow().currentStepNo(), 1);
}

TEST_F(WexoWindowsTest, FinishClosesTheOnboardingWindow) {
    Wexo::Windows::showOnboardingWindow();
    OnboardingFlow& flow = shownOnboarding()->flow();
    flow.goToNextStep();
    flow.setUnresolvedIssueAtStep(0);
    flow.goToNextStep();
    // Finish is clicked through the nav partial's button, as a user would; the window is only
    // hidden, so onboardingWindow() still returns it and can be asked whether it is visible.
    shownOnboarding()->navPartial()->finishButton()->click();
    EXPECT_FALSE(Wexo::Windows::onboardingWindow()->isVisible());
}

TEST_F(WexoWindowsTest, TheMainWindowIsFoundByItsIdentifier) {
    EXPECT_EQ(Wexo::Windows::mainAppWindow(), nullptr);
    QMainWindow other;
    other.setObjectName("other");
    QMainWindow unnamed;
    // Neither a window with another object name nor an unnamed one counts as the main window.
    EXPECT_EQ(Wexo::Windows::mainAppWindow(), nullptr);
    {
        QMainWindow main;
        main.setObjectName("main");
        EXPECT_EQ(Wexo::Windows::mainAppWindow(), &main);
    }
    // The lookup follows the window's lifetime: once the one named "main" is destroyed, null is
    // returned again.
    EXPECT_EQ(Wexo::Windows::mainAppWindow(), nullptr);
}

}  // namespace
