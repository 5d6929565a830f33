#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <stop_token>

#include "Platform/Intents/IntentCatalog.h"
#include "Platform/Intents/IntentErrors.h"

namespace Platform::Shortcuts {

// The Shortcuts stand-in: the trevalk-shortcuts command line (docs/trevalk-shortcuts.md).
// It lists and describes the catalog's actions, shows summaries and pickers, runs actions and
// shortcut files against a simulated desktop and prints their results.
class ShortcutsHost {
public:
    // Exit statuses.
    static constexpr int success = 0;
    static constexpr int actionFailed = 1;
    static constexpr int usageFailed = 2;

    // askUser answers confirmation requests when --yes is not given; the run lets go of the
    // desktop's lock while it asks (DesktopSession::askUnlocked). A request on stop (the
    // user interrupting the program) reaches the running action's stop token and the wait for
    // the desktop's lock; no further action starts, and what ran is saved.
    ShortcutsHost(const IntentCatalog& catalog, QTextStream& out, QTextStream& err,
                  ConfirmationHandler askUser, std::stop_token stop = {});

    // Runs one command line (without the program name) and returns the exit status.
    int execute(const QStringList& arguments);

    static QString usage();

private:
    const IntentCatalog& catalog_;
    QTextStream& out_;
    QTextStream& err_;
    ConfirmationHandler askUser_;
    std::stop_token stop_;
};

// Asks on the terminal when standard input is one; declines otherwise, and when stop is
// requested while it waits for the answer.
bool askOnTerminal(const QString& actionTitle, std::stop_token stop);

}  // namespace Platform::Shortcuts
