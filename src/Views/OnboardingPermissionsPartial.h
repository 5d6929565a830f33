#pragma once

#include <QWidget>
#include <stop_token>

#include "App/DefaultsProperty.h"

class OnboardingFlow;
class QLabel;

namespace Platform {
class AsyncButton;
class MarkdownView;
}  // namespace Platform

// The Automation step: a test call that makes the system ask the user for the Automation
// permission, and its outcome, stored in isAssistiveAccessGranted. While the flag is false the
// step blocks Next; its content follows the stored flag.
class OnboardingPermissionsPartial : public QWidget {
    Q_OBJECT
public:
    explicit OnboardingPermissionsPartial(OnboardingFlow& flow, QWidget* parent = nullptr);

    Platform::AsyncButton* testButton() const { return testButton_; }
    QLabel* statusLabel() const { return status_; }
    Platform::MarkdownView* importantNote() const { return note_; }

    // The permission test in its three parts, as the button runs them.
    // On the main thread: stores false and blocks Next at the current step.
    static void beginPermissionTest(OnboardingFlow& flow);
    // On a worker: runs the test script; true when it returned its result, false on any error.
    static bool runPermissionTestScript(std::stop_token stop);
    // Back on the main thread: stores the outcome and unblocks Next when it is true.
    static void finishPermissionTest(OnboardingFlow& flow, bool granted);

    // Granted clears the flow's issue; not granted makes the current step the issue.
    static void syncFlowWithGrantedFlag(OnboardingFlow& flow);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showGranted(bool granted);

    OnboardingFlow& flow_;
    Wexo::DefaultsProperty<bool> isAssistiveAccessGranted_;
    Platform::AsyncButton* testButton_;
    QLabel* status_;
    Platform::MarkdownView* note_;
};
