/*
 * Locates the per-user application scripts folder, loads a UTF-8 script from inside it, and runs
 * one handler of that script on its own thread with a large stack. create checks the path and
 * reads the source once; execute waits for any earlier run, then starts a thread that builds an
 * interpreter, calls the handler named by the event with the event's direct object as arguments,
 * and reports through the completion. Script errors, out-of-memory and other standard exceptions
 * from the run all reach the completion as a ScriptError, and the destructor waits for a running
 * thread to end.
 */
#include "Platform/Scripting/UserScriptTask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "Platform/Scripting/ScriptInterpreter.h"
#include "Platform/Scripting/ScriptValue.h"
#include "Platform/Threads/AlternateSignalStack.h"

namespace Platform {

namespace {

// The domain of each CapturedError this file returns; the numbers 1 to 7 below tell the failures
// apart.
const QString domain = QStringLiteral("UserScriptTask");

// Scripts run with a generous stack: the interpreter bounds its own depth well below it.
constexpr std::size_t scriptStackSize = 64 * 1024 * 1024;

QString dataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + "/.local/share";
}

CapturedError error(long long code, const QString& description) {
    return CapturedError{domain, code, description};
}

// Runs the handler named by the event and reports to the completion exactly once.
void runScript(const QString& source, const AppleEventDescriptor& event,
               const UserScriptTask::Completion& completion, std::stop_token stop) {
    try {
        // Only a subroutine-call event of the script class is accepted, and the handler name must
        // be present as text.
        if (!event.isAppleEvent() || event.eventClass() != EventCode::appleScriptClass ||
            event.eventID() != EventCode::subroutineCall)
            throw ScriptError(ScriptErrorNumber::messageNotUnderstood,
                              "\u00ABscript\u00BB doesn't understand the event.");
        const auto name = event.paramForKeyword(Keyword::subroutineName);
        if (!name || !name->stringValue())
            throw ScriptError(
                ScriptErrorNumber::messageNotUnderstood,
                "\u00ABscript\u00BB doesn't understand the event without a handler name.");
        ScriptList arguments;
        // A direct object that is a list gives one argument per item, so {1, "a"} calls the
        // handler with two arguments and "a" alone with one; with no direct object the handler
        // gets none.
        if (const auto direct = event.paramForKeyword(Keyword::directObject)) {
            const ScriptValue value = valueFromDescriptor(*direct);
            if (value.isList())
                arguments = value.list();
            else
                arguments.push_back(value);
        }
        // Each run starts from a new interpreter loaded from the same source.
        ScriptInterpreter interpreter({}, stop);
        interpreter.load(source);
        const auto result = interpreter.call(*name->stringValue(), arguments);
        // A call with no result completes with neither a descriptor nor an error.
        completion(result ? std::optional(descriptorFromValue(*result)) : std::nullopt,
                   std::nullopt);
    } catch (const ScriptError& scriptError) {
        completion(std::nullopt, scriptError);
    } catch (const std::bad_alloc&) {
        completion(std::nullopt, ScriptError(ScriptErrorNumber::outOfMemory, "Out of memory."));
    } catch (const std::exception& other) {
        completion(std::nullopt,
                   ScriptError(ScriptErrorNumber::general, QString::fromUtf8(other.what())));
    }
}

struct ThreadStart {
    std::function<void()> body;
};

// Takes ownership of the ThreadStart handed to pthread_create, so it is deleted once the body
// returns.
void* threadEntry(void* argument) {
    useAlternateSignalStack();
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    start->body();
    return nullptr;
}

}  // namespace

std::expected<QString, CapturedError> applicationScriptsFolder(bool create) {
    const QString folder = dataHome() + "/com.wexo.trevalk/Application Scripts";
    const QFileInfo info(folder);
    // An existing folder is returned as is; anything else at that path is error 1, and a missing
    // folder is error 2 unless create asks for it to be made, with error 3 if that fails.
    if (info.isDir()) return folder;
    if (info.exists())
        return std::unexpected(error(1, "\"" + folder + "\" exists but is not a folder."));
    if (!create) return std::unexpected(error(2, "\"" + folder + "\" does not exist."));
    if (!QDir().mkpath(folder))
        return std::unexpected(error(3, "The folder \"" + folder + "\" could not be created."));
    return folder;
}

std::expected<std::unique_ptr<UserScriptTask>, CapturedError> UserScriptTask::create(
    const QString& scriptPath) {
    const auto folder = applicationScriptsFolder(false);
    if (!folder) return std::unexpected(folder.error());
    const QString root = QFileInfo(*folder).canonicalFilePath();
    // Links and ".." are resolved first, so only files really inside the folder qualify.
    const QString file = QFileInfo(scriptPath).canonicalFilePath();
    if (file.isEmpty())
        return std::unexpected(error(4, "The script \"" + scriptPath + "\" does not exist."));
    // The trailing slash matters: a file in ".../Application Scripts Extra" shares the prefix but
    // not root + "/", and the folder itself is not accepted as a script.
    if (root.isEmpty() || !file.startsWith(root + "/"))
        return std::unexpected(error(
            5, "The script \"" + scriptPath + "\" is not in the application scripts folder."));
    QFile source(file);
    // Folders inside the scripts folder pass the prefix test and are turned away here.
    if (!QFileInfo(file).isFile() || !source.open(QIODevice::ReadOnly))
        return std::unexpected(error(6, "The script \"" + scriptPath + "\" could not be read."));
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(source.readAll());
    // Bytes that are not valid UTF-8 fail the whole load instead of being replaced.
    if (decoder.hasError())
        return std::unexpected(error(7, "The script \"" + scriptPath + "\" is not UTF-8 text."));
    return std::unique_ptr<UserScriptTask>(new UserScriptTask(file, std::move(text)));
}

UserScriptTask::UserScriptTask(QString path, QString source)
    : path_(std::move(path)), source_(std::move(source)) {}

UserScriptTask::~UserScriptTask() {
    join();
}

// running_ guards the handle, so join does nothing when no thread was started or it has already
// been joined.
void UserScriptTask::join() {
    if (!running_) return;
    pthread_join(thread_, nullptr);
    running_ = false;
}

void UserScriptTask::execute(const AppleEventDescriptor& event, Completion completion,
                             std::stop_token stop) {
    // Blocks until any earlier run's thread ends, so a task has at most one thread at a time.
    join();
    auto start = std::make_unique<ThreadStart>();
    // Source, event and completion are captured by value, so the thread needs nothing from the
    // task object beyond this lambda.
    start->body = [source = source_, event, completion = std::move(completion), stop] {
        runScript(source, event, completion, stop);
    };
    // std::thread cannot choose its stack size; the interpreter wants a known one.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, scriptStackSize);
    // Ownership passes to the new thread, which frees the ThreadStart in threadEntry.
    ThreadStart* raw = start.release();
    const int failed = pthread_create(&thread_, &attributes, threadEntry, raw);
    pthread_attr_destroy(&attributes);
    if (failed) {
        // No thread took the pointer, so it is taken back here and freed after the body runs on
        // the calling thread.
        std::unique_ptr<ThreadStart> reclaimed(raw);
        reclaimed->body();  // no thread to be had: run here rather than never complete
        return;
    }
    // Set only after a successful create, so join never waits on a handle pthread_create did not
    // fill.
    running_ = true;
}

}  // namespace Platform
