#pragma once

#include <pthread.h>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "Platform/Log/ErrorCapture.h"
#include "Platform/Scripting/AppleEventDescriptor.h"
#include "Platform/Scripting/ScriptError.h"

namespace Platform {

// The user's application scripts folder: "$XDG_DATA_HOME/com.wexo.trevalk/Application Scripts"
// ("~/.local/share/..." when XDG_DATA_HOME is unset). With create, it is made when missing;
// the error describes why it is not available.
std::expected<QString, CapturedError> applicationScriptsFolder(bool create);

// Runs a handler of a script file that lies in the user's application scripts folder, as the
// platform's user-script task does: in its own thread, completing once with the handler's
// result or an error whose description ends in the error number.
class UserScriptTask {
public:
    using Completion = std::function<void(std::optional<AppleEventDescriptor> result,
                                          std::optional<ScriptError> error)>;

    // Refuses a file outside the application scripts folder (after resolving links and
    // ".."), and a file that cannot be read.
    static std::expected<std::unique_ptr<UserScriptTask>, CapturedError> create(
        const QString& scriptPath);

    ~UserScriptTask();
    UserScriptTask(const UserScriptTask&) = delete;
    UserScriptTask& operator=(const UserScriptTask&) = delete;

    const QString& scriptPath() const { return path_; }

    // Starts the script with a subroutine event ('ascr'/'psbr': 'snam' the handler's name,
    // '----' the list of its arguments). The completion runs on the task's thread, once.
    // A stop request ends the script at its next wait or loop with "User canceled." (-128).
    void execute(const AppleEventDescriptor& event, Completion completion,
                 std::stop_token stop = {});

private:
    UserScriptTask(QString path, QString source);

    QString path_;
    void join();

    QString source_;
    pthread_t thread_{};
    bool running_ = false;
};

}  // namespace Platform
