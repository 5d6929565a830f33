#include "Platform/Intents/IntentRunner.h"

#include <exception>
#include <thread>

#include "Platform/Threads/AlternateSignalStack.h"

namespace Platform {

IntentValue runIntent(PreparedIntent& intent, const QString& actionTitle,
                      ConfirmationHandler confirm, std::stop_token stop) {
    IntentValue result;
    std::exception_ptr failure;
    {
        std::jthread worker([&](std::stop_token workerStop) {
            useAlternateSignalStack();
            ScopedConfirmationHandler scope(confirm, actionTitle);
            try {
                result = intent.perform(workerStop);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        std::stop_callback forward(stop, [&worker] { worker.request_stop(); });
        worker.join();
    }
    if (failure) std::rethrow_exception(failure);
    return result;
}

}  // namespace Platform
