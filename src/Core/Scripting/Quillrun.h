#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <expected>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <variant>
#include <vector>

#include "Core/Scripting/QuillrunErrors.h"
#include "Platform/Log/Logger.h"
#include "Platform/Scripting/AppleEventDescriptor.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Scripting/UserScriptTask.h"

// Runs a piece of AppleScript for the application: wraps the body in the script template,
// writes it to a fresh file in the "Temp" folder of the application scripts folder, calls its
// runWithVariables handler through the user-script task, removes the file and decodes the
// handler's reply into a list of texts or an error the user can read.
//
// Callers set the fields, call buildScript() and pass its result to run(). Texts a caller
// gets from outside travel as arguments (argsSorted), never inside appleScript.
class Quillrun {
public:
    using ArgumentPairs = std::vector<std::pair<QString, QString>>;
    // What the script task's completion resumes the waiting run with.
    using Failure = std::variant<QuillrunError, AppleScriptRuntimeError, Platform::ScriptError>;
    using Outcome = std::expected<QString, Failure>;

    QString appleScript;          // replaces "__APPLESCRIPT__"
    QMap<QString, QString> args;  // only written to a debug line
    ArgumentPairs argsSorted;     // keys fill "__ARGKEYS__", values are the event's list
    bool isOnboarding = false;    // read by nothing

    Platform::Logger log() const;

    QString buildScript() const;

    // Writes, runs and removes the script; returns the decoded payload. Throws QuillrunError,
    // AppleScriptRuntimeError, StringError or the script's own Platform::ScriptError. A stop
    // request ends the script early ("User canceled.", -128).
    QStringList run(const QString& script, std::stop_token stop = {});
    QStringList runTempScript(const QString& scriptPath, std::stop_token stop = {});
    static std::unique_ptr<Platform::UserScriptTask> makeScriptTask(const QString& scriptPath);

    static Outcome handleScriptCompletion(
        const std::optional<Platform::AppleEventDescriptor>& descriptor,
        const std::optional<Platform::ScriptError>& error);
    static Outcome parseResultDescriptor(const Platform::AppleEventDescriptor& descriptor);
    // A text becomes a text descriptor, a list a list descriptor of its converted items (items
    // that convert to nothing are skipped); anything else gives nothing.
    static std::optional<Platform::AppleEventDescriptor> appleEventDescriptor(
        const QVariant& value);

    static QStringList argumentKeys(const ArgumentPairs& pairs);
    static QStringList argumentValues(const ArgumentPairs& pairs);
    static QStringList dropBlankLines(const QStringList& lines);

    [[noreturn]] static void throwFailure(const Failure& failure);
};

// Decodes a JSON array of texts; throws StringError::unableToDecodeJSON for anything else.
QStringList decodeStringList(const QString& text);
