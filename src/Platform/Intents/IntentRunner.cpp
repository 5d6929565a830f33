#include "Platform/Intents/IntentRunner.h"

#include <exception>
#include <thread>

#include "Platform/Threads/AlternateSignalStack.h"

namespace Platform {

IntentValue runIntent(PreparedIntent& intent, const QString& actionTitle,
                      ConfirmationHandler confirm, std::stop_token stop) {
    // The forward is in place before the worker starts, so a stop that comes at any moment,
    // or came before the run, is on the perform's token from its first step.
    std::stop_source workerStop;
    std::stop_callback forward(stop, [&workerStop] { workerStop.request_stop(); });
    IntentValue result;
    std::exception_ptr failure;
    std::thread worker([&, token = workerStop.get_token()] {
        useAlternateSignalStack();
        ScopedConfirmationHandler scope(confirm, actionTitle);
        try {
            result = intent.perform(token);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure && workerStop.stop_requested()) throw RunStoppedError();
    if (failure) std::rethrow_exception(failure);
    return result;
}

}  // namespace Platform
