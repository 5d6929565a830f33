#pragma once

#include <QWidget>

class OnboardingFlow;
class OnboardingNavPartial;
class OnboardingStepsPartial;

// The onboarding window's content: the current step above the navigation bar, at the
// onboarding window's fixed size. Each view makes its own flow over `onboardingSteps()`,
// starting at step 1.
class OnboardingView : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingView(QWidget* parent = nullptr);

    OnboardingFlow& flow() const { return *flow_; }
    OnboardingStepsPartial* stepsPartial() const { return steps_; }
    OnboardingNavPartial* navPartial() const { return nav_; }

private:
    OnboardingFlow* flow_;
    OnboardingStepsPartial* steps_;
    OnboardingNavPartial* nav_;
};
