// trevalk-shortcuts: the Shortcuts stand-in (docs/trevalk-shortcuts.md).

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "Actions/ActionRegistry.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Shortcuts/ShortcutsHost.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The defaults suite watches its file with Qt; made here, on the main thread, rather than
    // on the worker thread of the first action that counts its run.
    Platform::Defaults::standard();
    QTextStream out(stdout);
    QTextStream err(stderr);
    Platform::Shortcuts::ShortcutsHost host(ActionRegistry::catalog(), out, err,
                                            Platform::Shortcuts::askOnTerminal);
    return host.execute(application.arguments().mid(1));
}
