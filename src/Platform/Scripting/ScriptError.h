#pragma once

#include <QString>

#include "Platform/Intents/UserFacingError.h"

namespace Platform {

// Error numbers of the script interpreter and of System Events.
namespace ScriptErrorNumber {
inline constexpr int userCanceled = -128;
inline constexpr int outOfMemory = -108;
inline constexpr int cantMakeType = -1700;
inline constexpr int messageNotUnderstood = -1708;
inline constexpr int parametersDoNotMatch = -1721;
inline constexpr int noSuchObject = -1728;
inline constexpr int notPermitted = -1743;
inline constexpr int consentNeeded = -1744;
inline constexpr int general = -2700;
inline constexpr int divisionByZero = -2701;
inline constexpr int stackOverflow = -2706;
inline constexpr int syntax = -2740;
inline constexpr int expectedButFound = -2741;
inline constexpr int duplicateParameter = -2750;
inline constexpr int duplicateProperty = -2751;
inline constexpr int duplicateHandler = -2752;
inline constexpr int undefinedVariable = -2753;
inline constexpr int misplacedExit = -2755;
inline constexpr int cantSet = -10006;
inline constexpr int launchFailed = -10810;
inline constexpr int foundationException = -10000;
inline constexpr int notAllowedToSendKeystrokes = 1002;
}  // namespace ScriptErrorNumber

// An error of a script: a message and its number. The description the user sees ends with the
// number in parentheses, for example "Can't get item 3 of {1, 2}. (-1728)".
class ScriptError : public UserFacingError {
public:
    ScriptError(int number, QString message) : number_(number), message_(std::move(message)) {}

    int number() const { return number_; }
    const QString& message() const { return message_; }
    QString localizedDescription() const override {
        return message_ + " (" + QString::number(number_) + ")";
    }

    bool operator==(const ScriptError& other) const {
        return number_ == other.number_ && message_ == other.message_;
    }

private:
    int number_;
    QString message_;
};

}  // namespace Platform
