#pragma once

// Running actions in tests as the host runs them. Header-only: it names the run counter of
// Core, so only the test folders that link the actions include it.

#include <QString>
#include <expected>
#include <stdexcept>
#include <stop_token>
#include <utility>

#include "Core/Services/UserDefaultsManager.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Intents/IntentRunner.h"
#include "Platform/Intents/UserFacingError.h"
#include "Shortcuts/ValueForms.h"

namespace TestSupport {

// The actions' run counter as stored in the user defaults.
inline qint64 storedRunCount() {
    return Platform::Defaults::standard().get(Wexo::Keys::actionsCallCount);
}

// The result of performing the action, or the message of the user-facing error it threw.
template <class Action>
auto performAction(const Action& action, std::stop_token stop = {})
    -> std::expected<decltype(action.perform(stop)), QString> {
    try {
        return action.perform(stop);
    } catch (const Platform::UserFacingError& error) {
        return std::unexpected(error.localizedDescription());
    }
}

// Runs an action with these parameter values as the host does, the confirmation answered by
// `confirm`; a text given for an entity parameter is read as the command line reads it (a
// target by its identifier, a key by its code or name). Refused values throw.
template <class Action>
Platform::IntentValue runAsHost(Platform::ParameterValues values,
                                Platform::ConfirmationHandler confirm = {},
                                std::stop_token stop = {}) {
    for (auto& [name, value] : values) {
        const Platform::ParameterInfo* info = Action::definition().parameter(name);
        if (info && value.text() && info->type->kind == Platform::ValueType::Kind::entity)
            value = Platform::Shortcuts::ValueReader(Action::definition(), *info)
                        .fromText(*value.text());
    }
    auto prepared = Action::definition().prepare(values);
    if (!prepared) throw std::runtime_error(prepared.error().message.toStdString());
    return Platform::runIntent(**prepared, Action::definition().title(), std::move(confirm), stop);
}

}  // namespace TestSupport
