#include "Views/OnboardingFlow.h"

OnboardingFlow::OnboardingFlow(QList<OnboardingStep> steps, QObject* parent)
    : QObject(parent), steps_(std::move(steps)), numberOfSteps_(int(steps_.size())) {
    Q_ASSERT(numberOfSteps_ > 0);
    goToNextStep();
}

void OnboardingFlow::setUnresolvedIssueAtStep(int stepNo) {
    if (stepNo == unresolvedIssueAtStep_) return;
    unresolvedIssueAtStep_ = stepNo;
    emit changed();
}

QString OnboardingFlow::currentPrevButtonLabel() const {
    return currentStep().prevButtonLabel.value_or(defaultPrevButtonLabel);
}

QString OnboardingFlow::currentNextButtonLabel() const {
    return currentStep().nextButtonLabel.value_or(defaultNextButtonLabel);
}

void OnboardingFlow::goToNextStep() {
    if (currentStepNo_ >= numberOfSteps_) return;
    ++currentStepNo_;
    // Both fields change before anyone hears of it, so a step view that clears the issue when
    // it appears is not overruled by the issue recorded on arrival.
    if (currentStep().disableNextButton.value_or(false)) unresolvedIssueAtStep_ = currentStepNo_;
    emit changed();
}

void OnboardingFlow::goToPreviousStep() {
    if (currentStepNo_ < 2) return;
    --currentStepNo_;
    emit changed();
}

bool OnboardingFlow::canAdvance() const {
    return unresolvedIssueAtStep_ == 0 || currentStepNo_ < unresolvedIssueAtStep_;
}
