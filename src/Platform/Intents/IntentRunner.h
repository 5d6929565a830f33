#pragma once

#include <stop_token>

#include "Platform/Intents/IntentDefinition.h"
#include "Platform/Intents/IntentErrors.h"

namespace Platform {

// Performs a prepared action on a worker thread, as the host runs every action, and waits for
// it. Confirmation requests made by the perform go to `confirm`; a stop request on `stop`
// reaches the perform's stop token. Returns the result or rethrows what the perform threw;
// a perform that fails after a stop request ends in RunStoppedError.
IntentValue runIntent(PreparedIntent& intent, const QString& actionTitle,
                      ConfirmationHandler confirm, std::stop_token stop = {});

}  // namespace Platform
