// trevalk-shortcuts: the Shortcuts stand-in (docs/trevalk-shortcuts.md).

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <cstdio>

#include "Actions/ActionRegistry.h"
#include "App/ExceptionTracker.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Simulated/Desktop.h"
#include "Shortcuts/InterruptSignals.h"
#include "Shortcuts/ShortcutsHost.h"

int main(int argc, char** argv) {
    // Before any thread starts, so that every thread leaves the two signals to the watcher.
    Platform::Shortcuts::InterruptSignals interrupts;
    // A reader that goes away must not cost the write-back: a failed write is noticed instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Nor may a file-size limit (ulimit -f) end the process: the write that passes it fails
    // instead, and "cannot be saved" reports it while the old file stays.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication application(argc, argv);
    Platform::Simulated::Desktop::install(Platform::Simulated::Desktop::empty());
    // The defaults suite watches its file with Qt; made here, on the main thread, rather than
    // on the worker thread of the first action that counts its run.
    Platform::Defaults::standard();
    // Actions run here, so the errors they report (the script runner's) are kept as the
    // application keeps them: in the outbox, sent only when the build names an endpoint.
    ExceptionTracker::shared();
    // Standard output carries results only: the host writes them to its own copy of the
    // descriptor, and whatever else the process prints there (the installed-application
    // scan's diagnostic lines) goes to standard error instead.
    const int results = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // Unbuffered below the text stream, so that a failed write shows in the stream's status.
    QFile standardOutput;
    standardOutput.open(results, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle);
    QTextStream out(&standardOutput);
    QTextStream err(stderr);
    Platform::Shortcuts::ShortcutsHost host(
        ActionRegistry::catalog(), out, err,
        [&](const QString& title) {
            return Platform::Shortcuts::askOnTerminal(title, interrupts.token());
        },
        interrupts.token());
    const int status = host.execute(application.arguments().mid(1));
    if (const int signal = interrupts.received())
        return Platform::Shortcuts::InterruptSignals::exitStatus(signal);
    return status;
}
