#pragma once

#include <QWidget>

class OnboardingFlow;
class QPushButton;
class ScaledImage;

namespace Platform {
class BackgroundWork;
class MarkdownView;
}  // namespace Platform

// The Accessibility step: why the permission is needed, a button that opens the Accessibility
// pane of the system settings and, about 2 seconds later, shows the application's file in the
// file manager, how to add it, and a picture of the two windows.
class OnboardingAssistiveAccessPartial : public QWidget {
    Q_OBJECT
public:
    // `appName`: the application's name as the user finds its file ("Trevalk.app").
    OnboardingAssistiveAccessPartial(OnboardingFlow& flow, QString appName,
                                     QWidget* parent = nullptr);

    const QString& appName() const { return appName_; }
    QPushButton* openSettingsButton() const { return openSettings_; }
    ScaledImage* screenshot() const { return screenshot_; }

    // The button's action: opens the pane now and reveals the application later, without
    // waiting here.
    void openSettingsAndReveal();

signals:
    // The application has been handed to the file manager.
    void revealed();

private:
    OnboardingFlow& flow_;
    QString appName_;
    QPushButton* openSettings_;
    ScaledImage* screenshot_;
    Platform::BackgroundWork* background_;
};

// The path of the application's own program, which the file manager shows selected.
QString applicationBundlePath();
