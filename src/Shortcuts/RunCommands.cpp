/*
 * Runs one action from command-line arguments, or a shortcut file whose steps run in order.
 * readShortcut checks the whole file (keys, action names, parameter names) before any step runs.
 * Each step's values are then read against the results of the steps before it, prepared and handed
 * to perform, which flushes output, refuses to start once stop is requested and turns an action's
 * error into a printed message and exit status 1. Results accumulate in a StepResults list capped
 * by maxShortcutItems; with --json they are collected and printed as one array however the run
 * ends.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <exception>
#include <vector>

#include "Platform/Intents/IntentRunner.h"
#include "Shortcuts/HostCommands.h"

namespace Platform::Shortcuts {

namespace {

// action points into the catalog and is never null once readShortcut has returned; parameters is
// an empty object when the step gave none.
struct Step {
    const IntentDefinition* action = nullptr;
    QJsonObject parameters;
};

// index counts from 0, matching the "[n]" that runShortcutFile prints before each step.
QString stepName(std::size_t index, const IntentDefinition& action) {
    return QStringLiteral("step [%1] %2").arg(index).arg(action.identifier());
}

// A misspelt key would otherwise drop what it holds without a word.
void refuseUnknownKeys(const QJsonValue& object, const QStringList& known, const QString& where) {
    // A non-object gives an empty object here, so it passes and is rejected by the caller's type
    // check that follows.
    for (const QString& key : object.toObject().keys())
        if (!known.contains(key))
            throw UsageError{QStringLiteral("%1: unknown key \"%2\"").arg(where, key)};
}

// Reads the file and checks every step's action and parameter names before anything runs.
std::vector<Step> readShortcut(const HostContext& host, const QString& path) {
    const QJsonValue document = readJsonFile(path);
    const QJsonValue steps = document.toObject().value("steps");
    if (!document.isObject() || !steps.isArray())
        throw UsageError{QStringLiteral("%1: expected an object with a \"steps\" array").arg(path)};
    refuseUnknownKeys(document, {"steps"}, path);
    std::vector<Step> read;
    for (const QJsonValue& entry : steps.toArray()) {
        // read.size() is the index this entry will take, so the third entry is named "step [2]".
        const QString where = QStringLiteral("%1: step [%2]").arg(path).arg(read.size());
        refuseUnknownKeys(entry, {"action", "parameters"}, where);
        const QJsonValue action = entry.toObject().value("action");
        const QJsonValue parameters = entry.toObject().value("parameters");
        if (!entry.isObject() || !action.isString())
            throw UsageError{where + ": expected an object with an \"action\""};
        // A missing "parameters" is allowed and read as an empty object.
        if (!parameters.isUndefined() && !parameters.isObject())
            throw UsageError{where + ": \"parameters\" must be an object"};
        const IntentDefinition* found = host.catalog.find(action.toString());
        if (!found)
            throw UsageError{
                QStringLiteral("%1: unknown action \"%2\"").arg(where, action.toString())};
        // Only names are checked here; values are read when the step runs, because they can use
        // the results of earlier steps.
        for (const QString& name : parameters.toObject().keys())
            if (!found->parameter(name))
                throw UsageError{QStringLiteral("%1: %2 has no parameter \"%3\"")
                                     .arg(where, found->identifier(), name)};
        read.push_back({found, parameters.toObject()});
    }
    return read;
}

// The action with these values, ready to run; a usage error when they can't be used.
std::unique_ptr<PreparedIntent> prepare(const IntentDefinition& action,
                                        const ParameterValues& values, const QString& where) {
    auto prepared = action.prepare(values);
    // The action's own error message becomes a UsageError, so values that cannot be used give
    // status 2 rather than 1.
    if (!prepared) throw UsageError{QStringLiteral("%1: %2").arg(where, prepared.error().message)};
    return std::move(*prepared);
}

// Runs the action; its result, or nothing after printing the action's message. Once the
// user has interrupted the program no action starts; one that runs sees the request.
std::optional<IntentValue> perform(const HostContext& host, const IntentDefinition& action,
                                   PreparedIntent& prepared) {
    // Earlier lines reach standard output before the action runs or asks for confirmation.
    host.out.flush();
    // Interrupted leaves the run; execute turns it into status 1 and main into 128 plus the
    // signal's number.
    if (host.stop.stop_requested()) throw Interrupted{};
    try {
        return runIntent(prepared, action.title(), host.confirm, host.stop);
    } catch (const UserFacingError& error) {
        printMessage(host.err, error.localizedDescription());
    } catch (const std::exception& error) {
        printMessage(host.err, QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

// What a result adds to the items a run keeps: a list its elements, no value nothing.
qint64 itemCount(const IntentValue& value) {
    // A list of three windows counts 3, a single window 1.
    if (const IntentValue::List* list = value.list()) return qint64(list->size());
    return value.isNone() ? 0 : 1;
}

void printLines(const HostContext& host, const IntentValue& value) {
    for (const QString& line : displayLines(value)) host.out << line << '\n';
}

}  // namespace

int runAction(const HostContext& host, const IntentDefinition& action,
              const QStringList& arguments) {
    const ParameterValues values = readParameterArguments(action, arguments);
    // A UsageError from reading or preparing values is thrown before the action starts.
    const auto result = perform(host, action, *prepare(action, values, action.identifier()));
    if (!result) return 1;
    if (host.json)
        host.print(valueToJson(*result));
    else
        printLines(host, *result);
    return 0;
}

int runShortcutFile(const HostContext& host, const QString& path) {
    const std::vector<Step> steps = readShortcut(host, path);
    StepResults results;
    qint64 keptItems = 0;
    QJsonArray printed;
    // With --json the results of the steps that ran are printed however the shortcut ends.
    struct PrintAtEnd {
        const HostContext& host;
        const QJsonArray& printed;
        ~PrintAtEnd() {
            if (host.json) host.print(printed);
        }
    } printAtEnd{host, printed};
    for (const Step& step : steps) {
        const QString where = stepName(results.size(), *step.action);
        ParameterValues values;
        // readShortcut has checked every key, so parameter(it.key()) is never null here.
        for (auto it = step.parameters.begin(); it != step.parameters.end(); ++it)
            values[it.key()] = ValueReader(*step.action, *step.action->parameter(it.key()), where)
                                   .fromJson(it.value(), results);
        const auto prepared = prepare(*step.action, values, where);
        // Checked before the step's header line, so an interrupted run prints no header for a step
        // that will not start.
        if (host.stop.stop_requested()) throw Interrupted{};
        if (!host.json) host.out << '[' << results.size() << "] " << step.action->title() << '\n';
        const auto result = perform(host, *step.action, *prepared);
        // A failed step ends the shortcut; later steps never run.
        if (!result) return 1;
        keptItems += itemCount(*result);
        // Three steps each returning 40000 items reach 120000 at the third, which ran but is
        // neither kept nor printed.
        if (keptItems > maxShortcutItems)
            throw UsageError{QStringLiteral("%1: more than %2 items in the results of one run")
                                 .arg(where)
                                 .arg(maxShortcutItems)};
        results.push_back(*result);
        if (host.json)
            printed.append(valueToJson(*result));
        else
            printLines(host, *result);
    }
    return 0;
}

}  // namespace Platform::Shortcuts
