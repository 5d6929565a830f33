#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace Platform {

// An error whose message is meant for the user. Performs throw errors derived from this; the
// intents host catches them and shows localizedDescription() as the action's failure.
class UserFacingError : public std::exception {
public:
    virtual QString localizedDescription() const = 0;

    // The same message in UTF-8, for code that only knows std::exception.
    const char* what() const noexcept override {
        if (what_.isEmpty()) what_ = localizedDescription().toUtf8();
        return what_.constData();
    }

private:
    mutable QByteArray what_;
};

}  // namespace Platform
