#pragma once

#include <QWidget>

class OnboardingFlow;
class QPushButton;

// One circle per step, filled up to the current step, drawn in gray; its accessible name
// reads "Progress: n / m".
class OnboardingProgressCircles : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingProgressCircles(QWidget* parent = nullptr);
    void setProgress(int current, int total);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int current_ = 0;
    int total_ = 0;
};

// The onboarding's navigation bar: Back (from step 2 on), the progress circles, and Next
// with the step's label, disabled while the flow cannot advance, or Finish at the last step,
// which closes the window.
class OnboardingNavPartial : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingNavPartial(OnboardingFlow& flow, QWidget* parent = nullptr);

    QPushButton* backButton() const { return back_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* finishButton() const { return finish_; }
    OnboardingProgressCircles* progress() const { return progress_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    OnboardingFlow& flow_;
    QPushButton* back_;
    OnboardingProgressCircles* progress_;
    QPushButton* next_;
    QPushButton* finish_;
};
