/*
 * Supplies the user-facing messages of the framework's errors and a per-thread confirmation
 * handler, together with the title of the action it asks about. ScopedConfirmationHandler swaps in
 * its handler and title and puts the earlier ones back on destruction, so scopes nest;
 * requestConfirmation uses whatever is current on the calling thread.
 */
#include "Platform/Intents/IntentErrors.h"

namespace Platform {

namespace {
// thread_local, so a perform on one worker thread only ever sees the handler installed on that
// thread.
thread_local ConfirmationHandler currentHandler;
thread_local QString currentActionTitle;
}  // namespace

QString NeedsValueError::localizedDescription() const {
    return QStringLiteral("A value for \"%1\" is needed.")
        .arg(parameterTitle_.isEmpty() ? parameterName_ : parameterTitle_);
}

QString ConfirmationDeclinedError::localizedDescription() const {
    return QStringLiteral("The action was cancelled because it was not confirmed.");
}

QString RunStoppedError::localizedDescription() const {
    return QStringLiteral("The run was stopped before the action finished.");
}

ScopedConfirmationHandler::ScopedConfirmationHandler(ConfirmationHandler handler,
                                                     QString actionTitle)
    : previousHandler_(std::move(currentHandler)), previousTitle_(std::move(currentActionTitle)) {
    currentHandler = std::move(handler);
    currentActionTitle = std::move(actionTitle);
}

ScopedConfirmationHandler::~ScopedConfirmationHandler() {
    currentHandler = std::move(previousHandler_);
    currentActionTitle = std::move(previousTitle_);
}

void requestConfirmation() {
    // An empty handler counts as a decline, so a thread with no scope installed refuses every
    // confirmation.
    if (!currentHandler || !currentHandler(currentActionTitle)) throw ConfirmationDeclinedError();
}

}  // namespace Platform
