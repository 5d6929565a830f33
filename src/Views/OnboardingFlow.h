#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class OnboardingFlow;
class QWidget;

// One step of the onboarding: how to make its view, its navigation labels (absent: the
// flow's defaults), and whether arriving at it records an unresolved issue that blocks Next.
struct OnboardingStep {
    std::function<QWidget*(OnboardingFlow& flow)> view;
    std::optional<QString> prevButtonLabel;
    std::optional<QString> nextButtonLabel;
    std::optional<bool> disableNextButton;
};

// Where the onboarding stands: the step on screen (counted from 1) and the step that holds an
// unresolved issue (0: none). Next is blocked at the issue step and beyond.
class OnboardingFlow : public QObject {
    Q_OBJECT
public:
    // Starts at step 1. The list must hold at least one step.
    explicit OnboardingFlow(QList<OnboardingStep> steps, QObject* parent = nullptr);

    int currentStepNo() const { return currentStepNo_; }
    int unresolvedIssueAtStep() const { return unresolvedIssueAtStep_; }
    void setUnresolvedIssueAtStep(int stepNo);

    const QList<OnboardingStep>& steps() const { return steps_; }
    int numberOfSteps() const { return numberOfSteps_; }
    const OnboardingStep& currentStep() const { return steps_.at(currentStepNo_ - 1); }

    QString currentPrevButtonLabel() const;
    QString currentNextButtonLabel() const;

    // One step forward; records the new step as the issue when it disables Next.
    void goToNextStep();
    // One step back from step 2 or later; the issue stays where it is.
    void goToPreviousStep();
    bool canAdvance() const;

    const QString defaultPrevButtonLabel = QStringLiteral("Back");
    const QString defaultNextButtonLabel = QStringLiteral("Continue");

signals:
    // After every change of the current step or the issue; read the flow for the new state.
    void changed();

private:
    int currentStepNo_ = 0;
    int unresolvedIssueAtStep_ = 0;
    QList<OnboardingStep> steps_;
    int numberOfSteps_;
};
