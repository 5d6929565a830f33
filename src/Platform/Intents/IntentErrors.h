#pragma once

#include <QString>
#include <functional>

#include "Platform/Intents/UserFacingError.h"

namespace Platform {

// The framework's missing-value error for a named parameter: a required text was blank or a
// value could not be used, so the user must give the parameter again.
class NeedsValueError : public UserFacingError {
public:
    NeedsValueError(QString parameterName, QString parameterTitle)
        : parameterName_(std::move(parameterName)), parameterTitle_(std::move(parameterTitle)) {}

    const QString& parameterName() const { return parameterName_; }
    const QString& parameterTitle() const { return parameterTitle_; }
    QString localizedDescription() const override;

private:
    QString parameterName_;
    QString parameterTitle_;
};

// The user declined the standard confirmation request, or nobody could be asked.
class ConfirmationDeclinedError : public UserFacingError {
public:
    QString localizedDescription() const override;
};

// The run was asked to stop and the perform failed: what it reported (a look-up cut short, a
// question declined) followed from the stop, so the run reports the stop instead.
class RunStoppedError : public UserFacingError {
public:
    QString localizedDescription() const override;
};

// Answers a confirmation request for the action with this title: true to go on.
using ConfirmationHandler = std::function<bool(const QString& actionTitle)>;

// Installs a confirmation handler for the current thread while it exists (the host installs
// one on the thread that runs a perform; tests install their own).
class ScopedConfirmationHandler {
public:
    ScopedConfirmationHandler(ConfirmationHandler handler, QString actionTitle = {});
    ~ScopedConfirmationHandler();
    ScopedConfirmationHandler(const ScopedConfirmationHandler&) = delete;
    ScopedConfirmationHandler& operator=(const ScopedConfirmationHandler&) = delete;

private:
    ConfirmationHandler previousHandler_;
    QString previousTitle_;
};

// The standard confirmation request, asked from a perform: returns when the user confirmed,
// throws ConfirmationDeclinedError when they declined or no handler is installed.
void requestConfirmation();

}  // namespace Platform
