#pragma once

#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

#include "Platform/Intents/UserFacingError.h"

// The script runner's own failures. A case converts implicitly, so
// `throw QuillrunError(QuillrunError::missingScript)` and `error == QuillrunError::unableToWrite`
// read as they should. Errors compare and hash by case.
class QuillrunError : public Platform::UserFacingError {
public:
    enum Case {
        elementNotFound,
        emptyScriptResult,
        jsonEncodingFailed,
        malformedScript,
        malformedScriptResult,
        missingScript,
        unableToCreateTempFolder,
        unableToLocateApplicationScriptsFolder,
        unableToWrite,
    };

    QuillrunError(Case value) : case_(value) {}

    Case value() const { return case_; }
    // The case's name, as the log lines show it ("QuillrunError.unableToWrite").
    QString caseName() const;
    QString localizedDescription() const override;

    bool operator==(const QuillrunError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

// A failure that the script reports itself with failure(code).
class AppleScriptRuntimeError : public Platform::UserFacingError {
public:
    enum Case {
        automationPermissionDenied = 0,
        missingReturnValue = 1,
        noOpenWindows = 2,
        tabNotFound = 3,
        unknownError = 4,
        windowNotFound = 5,
    };

    AppleScriptRuntimeError(Case value) : case_(value) {}
    // The case of a raw value 0 to 5; nothing for any other number.
    static std::optional<AppleScriptRuntimeError> fromRawValue(int rawValue);

    Case value() const { return case_; }
    int rawValue() const { return int(case_); }
    // The error code the platform's error bridge presents: the raw value.
    int errorCode() const { return rawValue(); }
    QString caseName() const;
    QString localizedDescription() const override;

    bool operator==(const AppleScriptRuntimeError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

// The script's payload is no JSON list of texts.
class StringError : public Platform::UserFacingError {
public:
    enum Case { unableToDecodeJSON };

    StringError(Case value = unableToDecodeJSON) : case_(value) {}

    Case value() const { return case_; }
    QString caseName() const;
    QString localizedDescription() const override;

    bool operator==(const StringError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

inline std::size_t qHash(const QuillrunError& error, std::size_t seed = 0) {
    return qHash(int(error.value()), seed);
}
inline std::size_t qHash(const AppleScriptRuntimeError& error, std::size_t seed = 0) {
    return qHash(error.rawValue() + 100, seed);
}
inline std::size_t qHash(const StringError& error, std::size_t seed = 0) {
    return qHash(int(error.value()) + 200, seed);
}

template <>
struct std::hash<QuillrunError> {
    std::size_t operator()(const QuillrunError& error) const { return qHash(error); }
};
template <>
struct std::hash<AppleScriptRuntimeError> {
    std::size_t operator()(const AppleScriptRuntimeError& error) const { return qHash(error); }
};
template <>
struct std::hash<StringError> {
    std::size_t operator()(const StringError& error) const { return qHash(error); }
};
