/*
 * Runs an AppleScript body inside a template and returns the list of strings it produces.
 * buildScript() fills in the sorted argument keys and the body, rewrites the success and failure
 * calls, and drops comment and blank lines. run() writes the script to a Temp folder, calls its
 * runWithVariables handler with the sorted argument values through a user script task, and always
 * removes the file. The completion comes back through a one-shot Continuation, is parsed as a list
 * of flag, version and payload, and the payload is decoded as a JSON array of strings.
 */
#include "Core/Scripting/Quillrun.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>

#include "Core/Scripting/ScriptFile.h"
#include "Core/Scripting/ScriptTemplate.h"
#include "Core/Services/MakeLogger.h"
#include "Platform/Log/ErrorCapture.h"

using Platform::AppleEventDescriptor;

namespace {

// The code a file removal fails with in the Cocoa error domain, NSFileNoSuchFileError: there is
// no file to remove at the path (it is gone, or something else stands there now).
constexpr long long fileNoSuchFileError = 4;

// Logs a failure of the run with its case, then throws it.
[[noreturn]] void fail(QuillrunError::Case reason) {
    // The case name is logged before the throw, so every failure raised through fail() leaves a
    // log entry.
    const QuillrunError error(reason);
    makeLogger<Quillrun>().error("%@", error.caseName());
    throw error;
}

// Hands a platform error to the crash client and logs it.
void report(const Platform::CapturedError& error) {
    Platform::captureError(error);
    makeLogger<Quillrun>().error("%@", error.description);
}

// Makes the folder; 0, or the system's error number when it could not be made.
int makeFolder(const QString& path) {
    // errno is read straight after mkdir, before any other call can overwrite it; the 0777 mode is
    // further reduced by the process umask.
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 ? 0 : errno;
}

// White space as the line processing means it: tabs and space separators, not line breaks.
bool isWhiteSpace(QChar c) {
    // Line breaks are excluded, so a line split from CRLF text keeps its trailing carriage return
    // after trimming.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isWhiteSpaceOrLineBreak(QChar c) {
    const char16_t u = c.unicode();
    // Adds LF, VT, FF, CR, NEL and the Unicode line and paragraph separators to the white space
    // above.
    return isWhiteSpace(c) || (u >= 0x0A && u <= 0x0D) || u == 0x85 ||
           c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
}

// Only tabs and space separators are trimmed, from both ends: "\t  foo  " gives "foo".
QString trimWhiteSpace(const QString& line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isWhiteSpace(line[start])) ++start;
    while (end > start && isWhiteSpace(line[end - 1])) --end;
    return line.mid(start, end - start);
}

// An empty string counts as blank, because the loop never runs.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (!isWhiteSpaceOrLineBreak(c)) return false;
    return true;
}

// Used only for log output; the texts are wrapped in quotes without escaping, so ["a", "b"] prints
// as ["a", "b"].
QString printedTexts(const QStringList& texts) {
    QStringList quoted;
    for (const QString& text : texts) quoted << "\"" + text + "\"";
    return "[" + quoted.join(", ") + "]";
}

// QMap iterates in key order, so the printout is sorted by key; an empty map prints as "[:]".
QString printedArguments(const QMap<QString, QString>& args) {
    if (args.isEmpty()) return "[:]";
    QStringList pairs;
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        pairs << "\"" + it.key() + "\": \"" + it.value() + "\"";
    return "[" + pairs.join(", ") + "]";
}

// The bridge between the task's completion, which arrives on the task's thread, and the run
// waiting for it: it accepts exactly one result.
class Continuation {
public:
    explicit Continuation(const char* name) : name_(name) {}

    void resume(Quillrun::Outcome outcome) {
        // exchange() returns the previous value, so only the first caller proceeds even when two
        // threads race; a second set_value on the promise would throw.
        if (resumed_.exchange(true)) {
            makeLogger<Quillrun>().error("%s tried to resume its continuation more than once",
                                         name_);
            return;
        }
        promise_.set_value(std::move(outcome));
    }

    // A std::promise hands out its future only once; runTempScript calls this exactly once, before
    // the task starts.
    std::future<Quillrun::Outcome> future() { return promise_.get_future(); }

private:
    const char* name_;
    std::atomic<bool> resumed_{false};
    std::promise<Quillrun::Outcome> promise_;
};

}  // namespace

Platform::Logger Quillrun::log() const {
    return makeLogger<Quillrun>();
}

// Keys and values are both taken from argsSorted, so the nth key in the script lines up with the
// nth value passed to the handler.
QStringList Quillrun::argumentKeys(const ArgumentPairs& pairs) {
    QStringList keys;
    for (const auto& pair : pairs) keys << pair.first;
    return keys;
}

QStringList Quillrun::argumentValues(const ArgumentPairs& pairs) {
    QStringList values;
    for (const auto& pair : pairs) values << pair.second;
    return values;
}

QStringList Quillrun::dropBlankLines(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines)
        if (!isBlank(line)) kept << line;
    return kept;
}

// The keys are substituted first and the body afterwards; the rewrites then apply to the body and
// the template alike.
QString Quillrun::buildScript() const {
    QString script = scriptTemplate();
    script.replace("__ARGKEYS__", argumentKeys(argsSorted).join(", "));
    // The body goes in after the keys, so "__ARGKEYS__" inside it stays as written.
    script.replace("__APPLESCRIPT__", appleScript);
    // This must run before the general rewrite, which would otherwise turn "return success()" into
    // "return my success()"; in this order it becomes "return my success({})".
    script.replace("return success()", "return my success({})");
    // The "my" makes AppleScript call the script's own handler even inside a tell block.
    script.replace("return success(", "return my success(");
    script.replace("return failure(", "return my failure(");

    QStringList lines;
    for (const QString& line : script.split(u'\n')) {
        const QString trimmed = trimWhiteSpace(line);
        // Only whole lines that start with "--" after trimming are dropped; a "--" comment after
        // code on the same line stays.
        if (trimmed.startsWith("--")) continue;
        lines << trimmed;
    }
    log().debug("Arguments: %s", printedArguments(args));
    // Blank lines are removed only after comment lines are gone, so no empty gaps remain.
    return dropBlankLines(lines).join(u'\n');
}

QStringList Quillrun::run(const QString& script, std::stop_token stop) {
    // A script of only white space is rejected before any file work starts.
    if (script.trimmed().isEmpty()) {
        log().error("No script passed in during initialization");
        throw QuillrunError(QuillrunError::missingScript);
    }

    const auto folder = Platform::applicationScriptsFolder(true);
    if (!folder) fail(QuillrunError::unableToLocateApplicationScriptsFolder);

    const QString temp = *folder + "/Temp";
    const QFileInfo tempInfo(temp);
    // exists() follows links and isSymLink() catches a dangling link, so a file or broken link
    // named Temp fails here instead of being replaced.
    if (tempInfo.exists() || tempInfo.isSymLink()) {
        if (!tempInfo.isDir()) fail(QuillrunError::unableToCreateTempFolder);
    } else if (const int code = makeFolder(temp); code != 0 && !QFileInfo(temp).isDir()) {
        // (A run in parallel may have made it in the meantime: that is no failure.)
        Platform::captureError({"NSPOSIXErrorDomain", code,
                                "The folder \"Temp\" couldn't be created in \"" + *folder +
                                    "\": " + QString::fromLocal8Bit(std::strerror(code))});
        fail(QuillrunError::unableToCreateTempFolder);
    }

    // This runs before the new file is created, so the new file is never among the files it
    // considers.
    ScriptFile::removeUnheld(temp);
    const auto file =
        ScriptFile::createExclusive(temp, ScriptFile::secondsSinceReferenceDate(), script);
    if (!file) {
        report(file.error());
        throw QuillrunError(QuillrunError::unableToWrite);
    }

    std::optional<QStringList> payload;
    // The failure is caught rather than allowed to propagate, so the file is removed on every
    // path; payload is read only after any failure has been rethrown.
    std::exception_ptr failure;
    try {
        payload = runTempScript(file->path(), stop);
    } catch (...) {
        failure = std::current_exception();
    }

    // A removal failure is only reported and never changes the run's result.
    if (!QFile::remove(file->path()))
        report({"NSCocoaErrorDomain", fileNoSuchFileError,
                "The file \"" + QFileInfo(file->path()).fileName() +
                    "\" couldn't be removed from \"" + temp + "\"."});

    if (failure) std::rethrow_exception(failure);
    return *payload;
}

// On failure the error is captured and logged, and null is returned for the caller to turn into a
// thrown error.
std::unique_ptr<Platform::UserScriptTask> Quillrun::makeScriptTask(const QString& scriptPath) {
    auto task = Platform::UserScriptTask::create(scriptPath);
    if (!task) {
        Platform::captureError(task.error());
        makeLogger<Quillrun>().error("Couldn't initialize task: %@", task.error().description);
        return nullptr;
    }
    return std::move(*task);
}

QStringList Quillrun::runTempScript(const QString& scriptPath, std::stop_token stop) {
    const Platform::Logger logger = log();
    auto task = makeScriptTask(scriptPath);
    if (!task) fail(QuillrunError::unableToWrite);

    auto event = AppleEventDescriptor::appleEvent(Platform::EventCode::appleScriptClass,
                                                  Platform::EventCode::subroutineCall, -1, 0);
    event.setParam(Platform::Keyword::subroutineName,
                   AppleEventDescriptor::text(QStringLiteral("runWithVariables")));
    auto parameters = AppleEventDescriptor::list();
    // AppleEvent list positions start at 1, and position only advances on a successful insert, so
    // skipped values leave no gap.
    int position = 1;
    for (const QString& value : argumentValues(argsSorted)) {
        if (const auto descriptor = appleEventDescriptor(QVariant(value)))
            parameters.insertDescriptor(*descriptor, position++);
    }
    event.setParam(Platform::Keyword::directObject, parameters);

    logger.debug("File: %s", QUrl::fromLocalFile(scriptPath).toString());
    logger.debug("Parameters: %s", printedTexts(argumentValues(argsSorted)));

    // The callback holds its own reference, so the Continuation outlives this frame if the task
    // completes late on its own thread.
    auto continuation = std::make_shared<Continuation>("runTempScript(scriptURL:)");
    auto future = continuation->future();
    task->execute(
        event,
        [continuation](std::optional<AppleEventDescriptor> descriptor,
                       std::optional<Platform::ScriptError> error) {
            continuation->resume(handleScriptCompletion(descriptor, error));
        },
        stop);
    // This blocks until the completion handler runs; the stop token is passed to the task, not to
    // the wait.
    const Outcome outcome = future.get();
    // The task is released as soon as its result is in, before the result is decoded.
    task.reset();

    if (!outcome) throwFailure(outcome.error());
    const QStringList list = decodeStringList(*outcome);
    logger.debug("%s", printedTexts(list));
    return list;
}

// The error text is matched by substring in the order shown, and the first match wins; unmatched
// errors are passed through as the platform's script error, and a missing result without an error
// counts as malformed.
Quillrun::Outcome Quillrun::handleScriptCompletion(
    const std::optional<AppleEventDescriptor>& descriptor,
    const std::optional<Platform::ScriptError>& error) {
    const Platform::Logger logger = makeLogger<Quillrun>();
    if (error) {
        const QString description = error->localizedDescription();
        logger.error("Runtime error: %s", description);
        if (description.contains("-1728"))
            return std::unexpected(Failure(QuillrunError(QuillrunError::elementNotFound)));
        if (description.contains("(-27"))
            return std::unexpected(Failure(QuillrunError(QuillrunError::malformedScript)));
        if (description.contains("Invalid type in JSON write"))
            return std::unexpected(Failure(QuillrunError(QuillrunError::jsonEncodingFailed)));
        return std::unexpected(Failure(*error));
    }
    logger.debug("Runtime result: %s", descriptor ? descriptor->description() : QString("nil"));
    if (!descriptor)
        return std::unexpected(Failure(QuillrunError(QuillrunError::malformedScriptResult)));
    return parseResultDescriptor(*descriptor);
}

Quillrun::Outcome Quillrun::parseResultDescriptor(const AppleEventDescriptor& descriptor) {
    const Platform::Logger logger = makeLogger<Quillrun>();
    const Failure malformed = QuillrunError(QuillrunError::malformedScriptResult);
    // The result must be a list with at least a flag, a version and a payload at positions 1 to 3;
    // a list with fewer items fails at this check or the next.
    if (!descriptor.isList() || descriptor.numberOfItems() <= 1) {
        logger.error("resultEventDescriptor.numberOfItems: %ld", descriptor.numberOfItems());
        return std::unexpected(malformed);
    }
    const auto flag = descriptor.atIndex(1);
    const auto version = descriptor.atIndex(2);
    const auto payload = descriptor.atIndex(3);
    if (!flag || !version || !payload) {
        logger.error("Malformed script result: %@", descriptor.description());
        return std::unexpected(malformed);
    }
    // A flag that is missing or not boolean counts as failure, so the payload is then read as an
    // error code.
    const bool success = flag->booleanValue().value_or(false);
    const auto text = payload->stringValue();
    logger.debug("Success?: %{bool}d, browser version: %@, payload: %s", success,
                 version->description(), text.value_or(QString()));
    if (success) {
        if (!text) return std::unexpected(malformed);
        return *text;
    }
    const auto code = payload->int32Value();
    // On failure, a payload that is no integer or no known code becomes unknownError.
    const auto runtimeError = code ? AppleScriptRuntimeError::fromRawValue(*code) : std::nullopt;
    return std::unexpected(Failure(
        runtimeError.value_or(AppleScriptRuntimeError(AppleScriptRuntimeError::unknownError))));
}

// Only strings and lists are converted, recursively; any other item is skipped, so ["a", 3, "b"]
// becomes the list "a", "b" at positions 1 and 2.
std::optional<AppleEventDescriptor> Quillrun::appleEventDescriptor(const QVariant& value) {
    const int type = value.typeId();
    if (type == QMetaType::QString) return AppleEventDescriptor::text(value.toString());
    if (type == QMetaType::QStringList || type == QMetaType::QVariantList) {
        auto list = AppleEventDescriptor::list();
        int position = 1;
        for (const QVariant& item : value.toList()) {
            if (const auto descriptor = appleEventDescriptor(item))
                list.insertDescriptor(*descriptor, position++);
        }
        return list;
    }
    return std::nullopt;
}

void Quillrun::throwFailure(const Failure& failure) {
    // The visit throws whichever error alternative the failure holds, keeping its own type.
    std::visit([](const auto& error) { throw error; }, failure);
    throw QuillrunError(QuillrunError::malformedScriptResult);  // not reached
}

// Parses the payload as a JSON array of strings: "[\"a\",\"b\"]" gives {"a", "b"} and "[]" gives
// an empty list. Invalid JSON, a top-level value that is not an array, or an element that is not a
// string stops the decoding; the first problem found is logged and a StringError is thrown.
QStringList decodeStringList(const QString& text) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    QString problem;
    QStringList list;
    if (parseError.error != QJsonParseError::NoError) {
        problem = "The data couldn't be read because it isn't in the correct format: " +
                  parseError.errorString() + " at offset " + QString::number(parseError.offset) +
                  ".";
    } else if (!document.isArray()) {
        problem = "Expected to decode Array<String> but found a dictionary instead.";
    } else {
        const QJsonArray array = document.array();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!array[i].isString()) {
                problem = QStringLiteral(
                              "Expected to decode String but found another value at "
                              "index %1 instead.")
                              .arg(i);
                // The first non-string element ends the scan, so "[\"a\",1]" reports index 1.
                break;
            }
            list << array[i].toString();
        }
    }
    if (!problem.isEmpty()) {
        Platform::Logger(Wexo::App::bundleIdentifier(), "String").error("%@", problem);
        throw StringError(StringError::unableToDecodeJSON);
    }
    return list;
}
