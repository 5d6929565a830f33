// trevalk: the application. It runs on the simulated desktop (the user's copy, shared with
// trevalk-shortcuts) and ends cleanly on its Quit command or on SIGINT, SIGTERM or SIGHUP.

#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <memory>

#include "App/Main.h"
#include "Platform/Simulated/Desktop.h"
#include "Platform/Terminal/VisibleText.h"
#include "Platform/Update/UI/UpdateDialogDriver.h"
#include "Shortcuts/DesktopSession.h"
#include "Shortcuts/FreshPermissions.h"
#include "Shortcuts/ValueForms.h"
#include "Views/WexoWindows.h"

namespace {

int quitSignalSockets[2] = {-1, -1};

void onQuitSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the byte and quits.
    [[maybe_unused]] const ssize_t written = ::write(quitSignalSockets[1], &byte, 1);
}

// Ends the application as its Quit command does when the process is asked to stop.
void quitOnSignals(QApplication& application) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitSignalSockets) != 0) return;
    auto* notifier = new QSocketNotifier(quitSignalSockets[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [notifier] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(quitSignalSockets[0], &byte, 1);
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) must not end the application: a write that passes it fails
    // with its error instead, and leaves the old file as it was.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    Platform::Simulated::Desktop::install(Platform::Simulated::Desktop::empty());

    // The last saved desktop, read without waiting on a run in flight and never written back:
    // runs of trevalk-shortcuts go on while the application is open.
    Platform::Shortcuts::DesktopSession desktop({});
    try {
        desktop.read();
    } catch (const Platform::Shortcuts::UsageError& error) {
        QTextStream(stderr) << "trevalk: " << Platform::visibleText(error.message) << "\n";
        return 1;
    }
    Platform::setAutomationPermissions(std::make_shared<Platform::Shortcuts::FreshPermissions>(
        desktop, Platform::automationPermissions()));
    Platform::setStandardUpdateUserDriver(std::make_shared<Platform::UpdateDialogDriver>());
    quitOnSignals(application);

    Main app;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app.appDelegate(),
                     &MainDelegate::applicationWillTerminate);
    // Launching has finished once the event loop runs.
    QTimer::singleShot(0, &app.appDelegate(), &MainDelegate::applicationDidFinishLaunching);

    const std::unique_ptr<MainWindow> window = app.body();
    window->show();
    const int status = application.exec();
    // A permission test still running in the onboarding window is stopped and awaited.
    delete Wexo::Windows::onboardingWindow();
    return status;
}
