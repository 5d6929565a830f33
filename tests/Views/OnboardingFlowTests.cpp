#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

#include "Views/OnAppearOnce.h"
#include "Views/OnboardingFlow.h"
#include "Views/OnboardingNavPartial.h"
#include "Views/OnboardingStepsPartial.h"

namespace {

// Three steps like the onboarding's: the second blocks Next until its issue is cleared.
QList<OnboardingStep> threeSteps() {
    auto page = [](const QString& text) {
        return [text](OnboardingFlow&) -> QWidget* { return new QLabel(text); };
    };
    return {{page("one"), std::nullopt, QStringLiteral("I've done that, continue"), false},
            {page("two"), std::nullopt, std::nullopt, true},
            {page("three"), QStringLiteral("Previous"), std::nullopt, std::nullopt}};
}

TEST(OnboardingFlowTest, StartsAtStepOneWithNoIssueAndTheStepsLabels) {
    OnboardingFlow flow(threeSteps());
    EXPECT_EQ(flow.currentStepNo(), 1);
    EXPECT_EQ(flow.unresolvedIssueAtStep(), 0);
    EXPECT_EQ(flow.numberOfSteps(), 3);
    EXPECT_TRUE(flow.canAdvance());
    EXPECT_EQ(flow.currentNextButtonLabel(), "I've done that, continue");
    EXPECT_EQ(flow.currentPrevButtonLabel(), "Back");
}

TEST(OnboardingFlowTest, AFirstStepThatDisablesNextIsTheIssueFromTheStart) {
    QList<OnboardingStep> steps = threeSteps();
    steps[0].disableNextButton = true;
    OnboardingFlow flow(steps);
    EXPECT_EQ(flow.unresolvedIssueAtStep(), 1);
    EXPECT_FALSE(flow.canAdvance());
}

// Each row: the moves from a new flow, then where it stands.
struct FlowCase {
    const char* moves;  // n: next, b: back, c: clear the issue, s: issue at the current step
    int step;
    int issue;
    bool canAdvance;
};

class OnboardingFlowMoves : public ::testing::TestWithParam<FlowCase> {};

TEST_P(OnboardingFlowMoves, EndWhereTheRulesSay) {
    OnboardingFlow flow(threeSteps());
    for (const char move : std::string_view(GetParam().moves)) {
        if (move == 'n') flow.goToNextStep();
        if (move == 'b') flow.goToPreviousStep();
        if (move == 'c') flow.setUnresolvedIssueAtStep(0);
        if (move == 's') flow.setUnresolvedIssueAtStep(flow.currentStepNo());
    }
    EXPECT_EQ(flow.currentStepNo(), GetParam().step);
    EXPECT_EQ(flow.unresolvedIssueAtStep(), GetParam().issue);
    EXPECT_EQ(flow.canAdvance(), GetParam().canAdvance);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OnboardingFlowMoves,
    ::testing::Values(FlowCase{"n", 2, 2, false},     // arriving at step 2 records the issue
                      FlowCase{"nc", 2, 0, true},     // clearing it frees Next
                      FlowCase{"nb", 1, 2, true},     // back keeps the issue; Next free before it
                      FlowCase{"ncb", 1, 0, true},    // a cleared issue stays cleared
                      FlowCase{"ncbn", 2, 2, false},  // coming back records it again
                      FlowCase{"ncs", 2, 2, false},   // a failed test blocks again
                      FlowCase{"ncn", 3, 0, true},    // the last step
                      FlowCase{"ncnn", 3, 0, true},   // no step beyond the last
                      FlowCase{"b", 1, 0, true},      // no step before the first
                      FlowCase{"ncnb", 2, 0, true}),  // back from the last step
    [](const auto& info) { return "moves_" + std::string(info.param.moves); });

TEST(OnboardingFlowTest, TellsItsObserversAfterBothFieldsChanged) {
    OnboardingFlow flow(threeSteps());
    std::vector<std::pair<int, int>> seen;
    QObject::connect(&flow, &OnboardingFlow::changed, [&] {
        seen.emplace_back(flow.currentStepNo(), flow.unresolvedIssueAtStep());
    });
    flow.goToNextStep();
    // One announcement, with the step and its issue already in place.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 2}}));
}

class OnboardingNavTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(nav);
        window.resize(600, 80);
        window.show();
        QApplication::processEvents();
    }
    OnboardingFlow flow{threeSteps()};
    QWidget window;
    OnboardingNavPartial* nav = new OnboardingNavPartial(flow, &window);
};

TEST_F(OnboardingNavTest, FirstStepHidesBackAndShowsTheStepsNextLabel) {
    EXPECT_FALSE(nav->backButton()->isVisible());
    EXPECT_TRUE(nav->nextButton()->isVisible());
    EXPECT_TRUE(nav->nextButton()->isEnabled());
    EXPECT_EQ(nav->nextButton()->text(), "I've done that, continue");
    EXPECT_FALSE(nav->finishButton()->isVisible());
    EXPECT_EQ(nav->progress()->accessibleName(), "Progress: 1 / 3");
    // The hidden Back keeps its cell, so the circles stay in the middle.
    const QRect circles = nav->progress()->geometry();
    EXPECT_NEAR(circles.center().x(), nav->width() / 2, 2);
}

TEST_F(OnboardingNavTest, NextIsDisabledWhileTheStepHasAnIssueAndBackIsOffered) {
    nav->nextButton()->click();
    EXPECT_EQ(flow.currentStepNo(), 2);
    EXPECT_FALSE(nav->nextButton()->isEnabled());
    EXPECT_EQ(nav->nextButton()->text(), "Continue");
    EXPECT_TRUE(nav->backButton()->isVisible());
    EXPECT_EQ(nav->backButton()->text(), "Back");
    EXPECT_EQ(nav->progress()->accessibleName(), "Progress: 2 / 3");

    nav->nextButton()->click();  // disabled: stays
    EXPECT_EQ(flow.currentStepNo(), 2);
    flow.setUnresolvedIssueAtStep(0);
    EXPECT_TRUE(nav->nextButton()->isEnabled());

    nav->backButton()->click();
    EXPECT_EQ(flow.currentStepNo(), 1);
}

TEST_F(OnboardingNavTest, TheLastStepOffersFinishWhichClosesTheWindow) {
    flow.goToNextStep();
    flow.setUnresolvedIssueAtStep(0);
    nav->nextButton()->click();
    EXPECT_EQ(flow.currentStepNo(), 3);
    EXPECT_FALSE(nav->nextButton()->isVisible());
    ASSERT_TRUE(nav->finishButton()->isVisible());
    EXPECT_EQ(nav->finishButton()->text(), "Finish");
    EXPECT_EQ(nav->backButton()->text(), "Previous");  // the step's own label

    nav->finishButton()->click();
    EXPECT_FALSE(window.isVisible());
}

TEST(OnboardingStepsPartialTest, ShowsTheCurrentStepFromItsTop) {
    QList<OnboardingStep> steps = threeSteps();
    // A tall first step, scrolled down by the reader.
    steps[0].view = [](OnboardingFlow&) -> QWidget* {
        auto* tall = new QLabel("tall");
        tall->setMinimumHeight(2000);
        return tall;
    };
    OnboardingFlow flow(steps);
    OnboardingStepsPartial partial(flow);
    partial.resize(600, 400);
    partial.show();
    QApplication::processEvents();
    EXPECT_EQ(static_cast<QLabel*>(partial.stepView())->text(), "tall");
    partial.verticalScrollBar()->setValue(500);

    flow.goToNextStep();
    QApplication::processEvents();
    EXPECT_EQ(static_cast<QLabel*>(partial.stepView())->text(), "two");
    EXPECT_EQ(partial.verticalScrollBar()->value(), 0);

    // A change of the issue alone keeps the step view.
    QWidget* shown = partial.stepView();
    flow.setUnresolvedIssueAtStep(0);
    EXPECT_EQ(partial.stepView(), shown);
}

TEST(OnAppearOnceTest, CallsItsCallbackOnTheFirstAppearanceOnly) {
    int calls = 0;
    {
        QWidget view;
        OnAppearOnce::install(&view, [&] { ++calls; });
        EXPECT_EQ(calls, 0);
        view.show();
        view.hide();
        view.show();
        EXPECT_EQ(calls, 1);
    }
    QWidget rebuilt;  // a newly built view starts over
    OnAppearOnce::install(&rebuilt, [&] { ++calls; });
    rebuilt.show();
    EXPECT_EQ(calls, 2);
}

}  // namespace
