#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <stop_token>

#include "Platform/Intents/IntentCatalog.h"
#include "Platform/Intents/IntentErrors.h"
#include "Shortcuts/ValueForms.h"

namespace Platform::Shortcuts {

// What one command works with.
struct HostContext {
    const IntentCatalog& catalog;
    QTextStream& out;
    QTextStream& err;
    bool json = false;
    ConfirmationHandler confirm;
    // Requested when the user interrupts the program.
    std::stop_token stop;

    // The action named by identifier or title; UsageError when there is none.
    const IntentDefinition& action(const QString& identifierOrTitle) const;
    void print(const QJsonValue& json) const;
};

// Writes a message to standard error on a line of its own, with what could drive the terminal
// shown as escapes: messages carry names and titles from files and other applications.
void printMessage(QTextStream& err, const QString& message);

// The commands; each returns the exit status or throws UsageError.
int listActions(const HostContext& host);
int describeAction(const HostContext& host, const IntentDefinition& action);
int showSummary(const HostContext& host, const IntentDefinition& action,
                const QStringList& arguments);
int showOptions(const HostContext& host, const IntentDefinition& action, const QString& parameter);
int runAction(const HostContext& host, const IntentDefinition& action,
              const QStringList& arguments);

// The most items that the results of one shortcut run hold in all (a list result counts its
// elements, no value none, any other value one): each list keeps to maxListItems, but a run
// keeps and prints every step's result, and steps that each take a large list would otherwise
// add up until memory runs out. Past it the run ends with a UsageError naming the step.
constexpr qint64 maxShortcutItems = 100000;

int runShortcutFile(const HostContext& host, const QString& path);

}  // namespace Platform::Shortcuts
