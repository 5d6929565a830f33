/*
 * Checks the onboarding window's three steps: the step list and its navigation labels, the closing
 * text, the Assistive Access step, and the Automation permission step. The AssistiveAccessStepTest
 * fixture swaps in a recording URL opener and a manual clock, so a button click can be checked for
 * what it opens and how long it sleeps without touching the real system. The permission tests
 * instead load a simulated desktop from JSON. They move an OnboardingView one step forward, press
 * the step's test button and wait for AsyncButton::actionFinished. They then compare the stored
 * granted flag, the flow's unresolved-issue step, the Next button and the status text. The granted
 * flag lives in the standard Defaults store and outlives a single test, so the permission fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include "App/DefaultsKeys.h"
#include "Platform/Clock/ManualClock.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Widgets/AsyncButton.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/OnboardingAssistiveAccessPartial.h"
#include "Views/OnboardingFinishedPartial.h"
#include "Views/OnboardingFlow.h"
#include "Views/OnboardingNavPartial.h"
#include "Views/OnboardingPermissionsPartial.h"
#include "Views/OnboardingSteps.h"
#include "Views/OnboardingStepsPartial.h"
#include "Views/OnboardingView.h"
#include "Views/ScaledImage.h"
#include "Views/WexoWindows.h"
#include "support/SimulatedDesktopFixture.h"
#include "support/gui/KeyboardAccess.h"

namespace {

using namespace std::chrono_literals;

// Reads the flag that the permission step writes after its test runs; the assertions below use it
// as the stored outcome.
bool granted() {
    return Platform::Defaults::standard().get(Wexo::Keys::isAssistiveAccessGranted);
}

void setGranted(bool value) {
    Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, value);
}

// Builds a simulated desktop with accessibility already on and one running application that is
// frontmost; only the automation answer varies, so "ask-deny" yields "automation": "ask-deny". The
// running application matters, because a desktop without one makes the test script fail (see
// AScriptThatCannotRunCountsAsNotGranted).
QString desktopWith(const QString& automation) {
    return QString(R"({"permissions": {"accessibility": true, "automation": "%1"},
        "frontmost": "com.example.mail",
        "applications": [{"bundleIdentifier": "com.example.mail", "name": "Mail",
                          "running": true, "pid": 512}]})")
        .arg(automation);
}

// The onboarding window's content, shown, at the Automation step.
struct AtPermissionStep {
    // Owned here, so the view and its flow are destroyed when the helper goes out of scope at the
    // end of each test.
    std::unique_ptr<OnboardingView> view = std::make_unique<OnboardingView>();

    // Showing first and then stepping once moves the flow from step 1 to step 2. processEvents
    // lets the step view swap and any queued work finish before the test reads widgets.
    AtPermissionStep() {
        view->show();
        view->flow().goToNextStep();
        QApplication::processEvents();
    }
    OnboardingFlow& flow() const { return view->flow(); }
    OnboardingPermissionsPartial* step() const {
        // qobject_cast yields null when the current step view is some other partial, which the
        // tests guard against with ASSERT_NE before using it.
        return qobject_cast<OnboardingPermissionsPartial*>(view->stepsPartial()->stepView());
    }
    QPushButton* next() const { return view->navPartial()->nextButton(); }
};

// Step 2 is the only step whose Next starts disabled; the permission tests below show it is
// enabled only once the granted flag is set.
TEST(OnboardingStepsTest, TheThreeStepsAndTheirNavigationLabels) {
    const QList<OnboardingStep>& steps = onboardingSteps();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].nextButtonLabel, "I've done that, continue");
    EXPECT_EQ(steps[0].disableNextButton, false);
    EXPECT_EQ(steps[1].nextButtonLabel, std::nullopt);
    EXPECT_EQ(steps[1].disableNextButton, true);
    EXPECT_EQ(steps[2].disableNextButton, false);
    for (const OnboardingStep& step : steps) EXPECT_EQ(step.prevButtonLabel, std::nullopt);
}

TEST(OnboardingStepsTest, TheClosingStepSaysWhereToFindTheActions) {
    OnboardingFlow flow(onboardingSteps());
    OnboardingFinishedPartial step(flow);
    auto* text = step.findChild<Platform::MarkdownView*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->markdown().startsWith("## Well Done, You're Good To Go! 🎉\n\n"));
    EXPECT_TRUE(text->markdown().contains("then click **Trevalk**.\n\n"));
    EXPECT_TRUE(text->markdown().endsWith("Take care,\nOskel 🖖🏼"));
}

// Installs process-wide opener and clock replacements for each test and removes them in TearDown,
// so no later test inherits the recording doubles.
class AssistiveAccessStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setUrlOpener(opener);
        Platform::setClock(clock);
    }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        Platform::setClock(nullptr);
    }
    std::shared_ptr<Platform::RecordingUrlOpener> opener =
        std::make_shared<Platform::RecordingUrlOpener>();
    std::shared_ptr<Platform::ManualClock> clock = std::make_shared<Platform::ManualClock>();
    // Built from the same step list the real window uses, so the partial under test sees the real
    // step definitions.
    OnboardingFlow flow{onboardingSteps()};
};

// What assistive technology reads for a widget.
std::string accessibleText(QWidget* widget, QAccessible::Text kind) {
    // Returns an empty string when Qt has no accessible interface for the widget, so such widgets
    // pass the markup check trivially.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind).toStdString() : std::string();
}

TEST_F(AssistiveAccessStepTest, TheButtonNamesTheFileAndTheScreenshotIsDescribed) {
    OnboardingAssistiveAccessPartial step(flow, "Example.app");
    const QString title = step.openSettingsButton()->findChild<QLabel*>("title")->text();
    EXPECT_EQ(title, "Open System Settings and reveal <b>Example.app</b> in Finder");
    EXPECT_FALSE(step.screenshot()->image().isNull());
}

TEST_F(AssistiveAccessStepTest, AccessibleNamesAndDescriptionsArePlainText) {
    OnboardingAssistiveAccessPartial step(flow, "Example.app");
    EXPECT_EQ(accessibleText(step.openSettingsButton(), QAccessible::Name),
              "Open System Settings and reveal Example.app in Finder");
    EXPECT_EQ(accessibleText(step.screenshot(), QAccessible::Name),
              "Screenshot of the macOS System Settings window, the section Privacy & Security → "
              "Accessibility is open. Next to that is a Finder window with Trevalk highlighted. "
              "An illustration shows the drag and drop sequence.");
    // Walks every descendant widget and both text kinds. Any '<' or '*' would mean HTML tags or
    // Markdown emphasis leaking into what a screen reader speaks.
    for (QWidget* widget : step.findChildren<QWidget*>()) {
        for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
            const std::string text = accessibleText(widget, kind);
            EXPECT_EQ(text.find_first_of("<*"), std::string::npos)
                << widget->metaObject()->className() << ": " << text;
        }
    }
}

TEST_F(AssistiveAccessStepTest, OpensThePaneAtOnceAndRevealsTheAppTwoSecondsLater) {
    OnboardingAssistiveAccessPartial step(flow, "Trevalk.app");
    // The spy is attached before the click so a reveal that fires early is still counted.
    QSignalSpy revealed(&step, &OnboardingAssistiveAccessPartial::revealed);
    step.openSettingsButton()->click();

    // The click returns before the wait: the pane is open, nothing revealed yet.
    ASSERT_EQ(opener->openedUrls().size(), 1u);
    EXPECT_EQ(opener->openedUrls()[0].toString(),
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    EXPECT_TRUE(opener->revealedFiles().empty());

    // The ManualClock records the 2-second sleep instead of waiting it out, so the signal comes
    // quickly; the 5000 ms limit is only a real-time guard against hanging.
    ASSERT_TRUE(revealed.wait(5000));
    // Exactly one recorded sleep, and it is 2s; a second sleep or a different length fails here.
    EXPECT_EQ(clock->sleeps(), std::vector<Platform::Clock::Duration>{2s});
    ASSERT_EQ(opener->revealedFiles().size(), 1u);
    EXPECT_EQ(opener->revealedFiles()[0], QStringList{applicationBundlePath()});
}

// Forces the granted flag to false on both sides of each test, so tests that set it cannot leak a
// granted state into the next one.
class PermissionStepTest : public TestSupport::SimulatedDesktopFixture {
protected:
    void SetUp() override { setGranted(false); }
    void TearDown() override { setGranted(false); }

    // Clicks the test's button and waits until it has finished.
    static void runTest(OnboardingPermissionsPartial* step) {
        // Connected before the click, so an actionFinished emitted during the click itself is not
        // missed.
        QSignalSpy finished(step->testButton(), &Platform::AsyncButton::actionFinished);
        step->testButton()->click();
        ASSERT_TRUE(finished.wait(10000));
    }
};

TEST_F(PermissionStepTest, ArrivingWithoutThePermissionBlocksNextAndAsksForIt) {
    loadDesktop(desktopWith("granted"));
    AtPermissionStep onboarding;
    ASSERT_NE(onboarding.step(), nullptr);
    // A value of 2 names the step that still has an unresolved issue; 0 means none remains, which
    // is what frees Next.
    EXPECT_EQ(onboarding.flow().unresolvedIssueAtStep(), 2);
    EXPECT_FALSE(onboarding.next()->isEnabled());
    EXPECT_EQ(onboarding.step()->testButton()->text(), "Make Trevalk ask for permissions");
    // isDefault is how the test detects the prominent style; the granted case expects it off.
    EXPECT_TRUE(onboarding.step()->testButton()->isDefault());  // the prominent style
    EXPECT_EQ(onboarding.step()->statusLabel()->text(), "❓ Waiting for you to grant permissions");
    EXPECT_FALSE(onboarding.step()->importantNote()->isVisible());
}

TEST_F(PermissionStepTest, ArrivingWithThePermissionAlreadyGrantedFreesNextAtOnce) {
    loadDesktop(desktopWith("granted"));
    setGranted(true);
    AtPermissionStep onboarding;
    EXPECT_EQ(onboarding.flow().unresolvedIssueAtStep(), 0);
    EXPECT_TRUE(onboarding.next()->isEnabled());
    EXPECT_EQ(onboarding.step()->testButton()->text(), "Make Trevalk ask for permissions again");
    EXPECT_FALSE(onboarding.step()->testButton()->isDefault());  // bordered
    EXPECT_EQ(onboarding.step()->statusLabel()->text(), "✅ Trevalk has permissions");
    EXPECT_TRUE(onboarding.step()->importantNote()->isVisible());

    // Back and forward again: the arrival records the issue, the appearance clears it.
    onboarding.view->navPartial()->backButton()->click();
    // Going back to step 1 leaves no issue recorded, because step 1 itself blocks nothing.
    EXPECT_EQ(onboarding.flow().unresolvedIssueAtStep(), 0);
    onboarding.next()->click();
    QApplication::processEvents();
    EXPECT_EQ(onboarding.flow().currentStepNo(), 2);
    EXPECT_EQ(onboarding.flow().unresolvedIssueAtStep(), 0);
    EXPECT_TRUE(onboarding.next()->isEnabled());
}

// The step's stack sits at the top of the window: its intro text takes the height of its lines
// and the button follows 16 points below them, whatever room the window has to spare.
class PermissionStepLayout : public PermissionStepTest,
                             public ::testing::WithParamInterface<bool> {};

// Runs once with the flag false and once with it true, because the two states show different
// button text and the note, and the layout must hold in both.
TEST_P(PermissionStepLayout, TheButtonFollowsTheIntroText) {
    setGranted(GetParam());
    AtPermissionStep onboarding;
    auto* intro = onboarding.step()->findChild<Platform::MarkdownView*>();
    ASSERT_NE(intro, nullptr);
    // The intro is sized exactly to its wrapped text at its current width, so it takes no spare
    // window height.
    EXPECT_EQ(intro->height(), intro->heightForWidth(intro->width()));
    const QWidget* button = onboarding.step()->testButton();
    // QRect::bottom() is top + height − 1, so +1 gives the first row below the intro and +16 the
    // gap. For an intro at y 0 and 40 high, bottom is 39 and the button must start at 56.
    EXPECT_EQ(button->mapTo(onboarding.step(), QPoint()).y(), intro->geometry().bottom() + 1 + 16);
}

INSTANTIATE_TEST_SUITE_P(Granted, PermissionStepLayout, ::testing::Bool());

TEST_F(PermissionStepTest, WhileTheTestRunsTheFlagIsFalseAndNextIsBlocked) {
    loadDesktop(desktopWith("granted"));
    setGranted(true);
    AtPermissionStep onboarding;
    OnboardingPermissionsPartial* step = onboarding.step();
    QSignalSpy finished(step->testButton(), &Platform::AsyncButton::actionFinished);
    // Clicking drops the stored flag to false and blocks Next synchronously, before any outcome is
    // known, so a stale "granted" cannot carry Next through during the test.
    step->testButton()->click();
    // The outcome comes back through the event loop, which has not run yet.
    EXPECT_FALSE(granted());
    EXPECT_EQ(onboarding.flow().unresolvedIssueAtStep(), 2);
    EXPECT_FALSE(onboarding.next()->isEnabled());
    EXPECT_FALSE(step->testButton()->isEnabled());
    EXPECT_EQ(step->testButton()->text(), "Make Trevalk ask for permissions");
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(granted());
    EXPECT_TRUE(onboarding.next()->isEnabled());
}

// One simulated desktop answer and the result expected from running the test against it.
struct PermissionCase {
    const char* automation;
    bool granted;
    const char* storedAnswer;  // what the desktop remembers afterwards
};

class PermissionTestOutcome : public PermissionStepTest,
                              public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionTestOutcome, StoresTheOutcomeAndUpdatesTheFlow) {
    loadDesktop(desktopWith(GetParam().automation));
    AtPermissionStep onboarding;
    runTest(onboarding.step());

    EXPECT_EQ(granted(), GetParam().granted);
    // Success clears the issue (0); failure leaves step 2 as the unresolved step.
    EXPECT_EQ(onboarding.flow().unresolvedIssueAtStep(), GetParam().granted ? 0 : 2);
    EXPECT_EQ(onboarding.next()->isEnabled(), GetParam().granted);
    EXPECT_EQ(onboarding.step()->statusLabel()->text(),
              GetParam().granted ? "✅ Trevalk has permissions"
                                 : "❓ Waiting for you to grant permissions");
    // The button is enabled again after every outcome, so the user can always ask once more.
    EXPECT_TRUE(onboarding.step()->testButton()->isEnabled());
    EXPECT_EQ(desktop().toJson()["permissions"].toObject()["automation"].toString(),
              GetParam().storedAnswer);
}

// The two "ask-" answers model the desktop prompting the user. The prompt's choice is what the
// desktop stores afterwards: "ask-allow" becomes "granted" and "ask-deny" becomes "denied".
INSTANTIATE_TEST_SUITE_P(Desktops, PermissionTestOutcome,
                         ::testing::Values(PermissionCase{"granted", true, "granted"},
                                           PermissionCase{"denied", false, "denied"},
                                           PermissionCase{"ask-allow", true, "granted"},
                                           PermissionCase{"ask-deny", false, "denied"}),
                         [](const auto& info) {
                             // GoogleTest names may hold only letters, digits and underscores, so
                             // "ask-allow" becomes the test name "ask_allow".
                             return QString(info.param.automation).replace('-', '_').toStdString();
                         });

TEST_F(PermissionStepTest, AskingAgainAfterTheUserWithdrewThePermissionBlocksNextAgain) {
    loadDesktop(desktopWith("denied"));
    // The stored flag says granted while the desktop now answers "denied", so this test starts
    // with Next free and expects the test run to withdraw that.
    setGranted(true);
    AtPermissionStep onboarding;
    ASSERT_TRUE(onboarding.next()->isEnabled());
    runTest(onboarding.step());
    EXPECT_FALSE(granted());
    EXPECT_EQ(onboarding.flow().unresolvedIssueAtStep(), 2);
    EXPECT_FALSE(onboarding.next()->isEnabled());
    EXPECT_EQ(onboarding.step()->testButton()->text(), "Make Trevalk ask for permissions");
}

TEST_F(PermissionStepTest, AScriptThatCannotRunCountsAsNotGranted) {
    // No running process: the test script fails, which is no permission either.
    loadDesktop(R"({"permissions": {"accessibility": true, "automation": "granted"}})");
    AtPermissionStep onboarding;
    runTest(onboarding.step());
    EXPECT_FALSE(granted());
    EXPECT_FALSE(onboarding.next()->isEnabled());
}

// Uses the real onboarding window, not a standalone view, because only closing that window
// exercises the cancellation path.
TEST_F(PermissionStepTest, ClosingTheWindowCancelsTheTestSoItsOutcomeIsNotRecorded) {
    loadDesktop(desktopWith("granted"));
    Wexo::Windows::showOnboardingWindow();
    QWidget* window = Wexo::Windows::onboardingWindow();
    auto* view = window->findChild<OnboardingView*>();
    ASSERT_NE(view, nullptr);
    view->flow().goToNextStep();
    QApplication::processEvents();
    auto* step = qobject_cast<OnboardingPermissionsPartial*>(view->stepsPartial()->stepView());
    ASSERT_NE(step, nullptr);

    QSignalSpy finished(step->testButton(), &Platform::AsyncButton::actionFinished);
    step->testButton()->click();
    window->close();  // before the outcome has come back
    // actionFinished still arrives after the cancel, so the wait proves the action ended rather
    // than hung. The assertions that follow show its outcome was discarded.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(granted());
    EXPECT_EQ(view->flow().unresolvedIssueAtStep(), 2);
    EXPECT_FALSE(window->isVisible());

    // Shown again, it starts afresh, and a test there records its outcome.
    Wexo::Windows::showOnboardingWindow();
    // The view is looked up again after reopening, because the checks below expect a fresh flow
    // that starts at step 1.
    view = window->findChild<OnboardingView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->flow().currentStepNo(), 1);
    view->flow().goToNextStep();
    QApplication::processEvents();
    // This time the window stays open, so the same desktop's "granted" answer is recorded.
    runTest(qobject_cast<OnboardingPermissionsPartial*>(view->stepsPartial()->stepView()));
    EXPECT_TRUE(granted());
    window->close();
}

}  // namespace

// Tab goes through each step's content before the navigation bar below it, as they show.
TEST(OnboardingKeyboardTest, TabFollowsTheVisualOrderAtEveryStep) {
    // This test sits outside the fixture, so it clears the flag itself to make step 2 arrive
    // blocked as the expected stops assume.
    setGranted(false);
    OnboardingView view;
    const char* expected[] = {
        // A page taller than the window scrolls with the arrow keys.
        "client\n"
        "button \"Open System Settings and reveal Trevalk.app in Finder\"\n"
        "button \"I've done that, continue\"",
        "button \"Make Trevalk ask for permissions\"\nbutton \"Back\"",
        "button \"Back\"\nbutton \"Finish\"",
    };
    // Each string lists, in order, the Tab stops expected at one step; the loop checks steps 1, 2
    // and 3 in turn.
    for (const char* stopsAtStep : expected) {
        SCOPED_TRACE(view.flow().currentStepNo());
        const auto stops = TestSupport::tabCycle(&view);
        EXPECT_EQ(TestSupport::describe(stops), stopsAtStep);
        // An empty string from readingOrderFault means no stop is out of on-screen reading order.
        EXPECT_EQ(TestSupport::readingOrderFault(stops), "");
        // Clearing the issue lets goToNextStep pass step 2 without running the permission test.
        view.flow().setUnresolvedIssueAtStep(0);
        view.flow().goToNextStep();
        QApplication::processEvents();
    }
}
