#include "Views/WexoWindows.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "Core/Services/WexoApp.h"
#include "Views/OnboardingView.h"

namespace Wexo::Windows {

namespace {

// Kept for the life of the process once made.
QPointer<QWidget>& onboardingWindowSlot() {
    static QPointer<QWidget> window;
    return window;
}

QWidget* makeOnboardingWindow() {
    // Titled and closable; neither resizable nor minimizable.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setObjectName("onboarding");
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return window;
}

void bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

Platform::Logger log() {
    static const Platform::Logger logger(Wexo::App::bundleIdentifier(), "Windows");
    return logger;
}

QWidget* onboardingWindow() {
    return onboardingWindowSlot();
}

void showOnboardingWindow(const std::optional<QString>& title) {
    QPointer<QWidget>& slot = onboardingWindowSlot();
    if (!slot) {
        // Making a window cannot fail here short of running out of memory, so there is no
        // "Couldn't create onboarding window" case to log.
        slot = makeOnboardingWindow();
        refreshOnboardingContent();
        slot->setWindowTitle(title.value_or("Set up " + Wexo::App::name()));
        bringToFront(slot);
        if (QScreen* screen = slot->screen()) {
            QRect frame = slot->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            slot->move(frame.topLeft());
        }
        return;
    }
    if (!slot->isVisible()) refreshOnboardingContent();
    bringToFront(slot);
}

void refreshOnboardingContent() {
    QWidget* window = onboardingWindowSlot();
    if (!window) return;
    auto* layout = static_cast<QVBoxLayout*>(window->layout());
    // The old view (and its flow, and any permission test it runs) goes; a new one comes.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(new OnboardingView);
    window->adjustSize();
}

QWidget* mainAppWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("main")) return widget;
    return nullptr;
}

}  // namespace Wexo::Windows
