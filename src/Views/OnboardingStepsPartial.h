#pragma once

#include <QScrollArea>

class OnboardingFlow;

// The current step's view in a vertical scroll view. Every change of step builds the new
// step's view and scrolls to its top. Tab goes through the step's controls before whatever
// follows the scroll view (the navigation bar below it); the scroll view itself is a stop only
// while there is something to scroll.
class OnboardingStepsPartial : public QScrollArea {
    Q_OBJECT
public:
    explicit OnboardingStepsPartial(OnboardingFlow& flow, QWidget* parent = nullptr);

    // The view of the step on screen.
    QWidget* stepView() const { return stepView_; }
    int shownStepNo() const { return shownStepNo_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void fitPage();
    void placeInFocusChain(QWidget* page);

    OnboardingFlow& flow_;
    QWidget* stepView_ = nullptr;
    int shownStepNo_ = 0;
};
