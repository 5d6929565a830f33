#pragma once

#include <QWidget>

class OnboardingFlow;

// The closing step: the actions are set up, and where to find them in Shortcuts.
class OnboardingFinishedPartial : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingFinishedPartial(OnboardingFlow& flow, QWidget* parent = nullptr);

private:
    OnboardingFlow& flow_;
};
