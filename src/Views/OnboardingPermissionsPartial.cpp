#include "Views/OnboardingPermissionsPartial.h"

#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "App/DefaultsKeys.h"
#include "Core/Scripting/Quillrun.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Widgets/AsyncButton.h"
#include "Views/AppMarkdownTheme.h"
#include "Views/OnboardingFlow.h"

OnboardingPermissionsPartial::OnboardingPermissionsPartial(OnboardingFlow& flow, QWidget* parent)
    : QWidget(parent),
      flow_(flow),
      isAssistiveAccessGranted_(Wexo::Keys::isAssistiveAccessGranted) {
    setObjectName("permissionsStep");
    auto* intro = appMarkdownView(
        "## Allow Controlling The User Interface\n\nNow the setup will make a test call to macOS, "
        "which will trigger a one-time permission dialog. **Please click \"Allow\".**");

    // One button for both states: a test started from the granted state keeps running (and
    // keeps the button busy) when the flag it clears switches the step to the other state.
    testButton_ = new Platform::AsyncButton;
    testButton_->setObjectName("permissionTest");
    testButton_->setAction<bool>([this] { beginPermissionTest(flow_); },
                                 &OnboardingPermissionsPartial::runPermissionTestScript,
                                 [this](bool granted) { finishPermissionTest(flow_, granted); });
    status_ = new QLabel;
    status_->setObjectName("status");
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    note_ = appMarkdownView(
        "**Important:** A dialog like the one you've just accepted will appear **once** for "
        "each application you want to control with Shortcuts, the first time you try to control "
        "it. It's essential to click \"Allow\" there as well!");
    note_->setObjectName("importantNote");

    auto* outcome = new QWidget;
    auto* outcomeLayout = new QVBoxLayout(outcome);
    outcomeLayout->setContentsMargins(0, 0, 0, 0);
    outcomeLayout->setSpacing(16);
    outcomeLayout->addWidget(testButton_, 0, Qt::AlignHCenter);
    outcomeLayout->addWidget(status_);
    outcomeLayout->addWidget(note_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(intro);
    layout->addWidget(outcome);

    isAssistiveAccessGranted_.bind(this, [this](bool granted) { showGranted(granted); });
}

void OnboardingPermissionsPartial::showGranted(bool granted) {
    const QString& name = Wexo::App::name();
    if (granted) {
        testButton_->setText("Make " + name + " ask for permissions again");
        testButton_->setButtonStyle(Platform::ButtonStyle::bordered);
        status_->setText(tr("✅ %1 has permissions").arg(name));
    } else {
        testButton_->setText("Make " + name + " ask for permissions");
        testButton_->setButtonStyle(Platform::ButtonStyle::borderedProminent);
        status_->setText(tr("❓ Waiting for you to grant permissions"));
    }
    note_->setVisible(granted);
}

void OnboardingPermissionsPartial::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Appearing (not merely coming back from a minimized window) with the permission already
    // granted lets a user who passed the test before go on at once.
    if (!event->spontaneous() && isAssistiveAccessGranted_.get()) flow_.setUnresolvedIssueAtStep(0);
}

void OnboardingPermissionsPartial::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The window was closed: a test still running there no longer records its outcome, as when
    // the window is shown again with a fresh onboarding.
    if (!event->spontaneous()) testButton_->cancel();
}

void OnboardingPermissionsPartial::syncFlowWithGrantedFlag(OnboardingFlow& flow) {
    const bool granted = Platform::Defaults::standard().get(Wexo::Keys::isAssistiveAccessGranted);
    flow.setUnresolvedIssueAtStep(granted ? 0 : flow.currentStepNo());
}

void OnboardingPermissionsPartial::beginPermissionTest(OnboardingFlow& flow) {
    Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, false);
    syncFlowWithGrantedFlag(flow);
}

bool OnboardingPermissionsPartial::runPermissionTestScript(std::stop_token stop) {
    Quillrun runner;
    runner.appleScript = QStringLiteral("set x to first application process\nreturn success()");
    runner.isOnboarding = false;
    try {
        runner.run(runner.buildScript(), stop);
        return true;
    } catch (...) {
        // Denied, unwritable, unrunnable: all mean not granted. The runner has logged it.
        return false;
    }
}

void OnboardingPermissionsPartial::finishPermissionTest(OnboardingFlow& flow, bool granted) {
    Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, granted);
    syncFlowWithGrantedFlag(flow);
}
