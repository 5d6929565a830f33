// trevalk-shortcuts: the Shortcuts stand-in (docs/trevalk-shortcuts.md).

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "Actions/ActionRegistry.h"
#include "Platform/Shortcuts/ShortcutsHost.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Platform::Shortcuts::ShortcutsHost host(ActionRegistry::catalog(), out, err,
                                            Platform::Shortcuts::askOnTerminal);
    return host.execute(application.arguments().mid(1));
}
