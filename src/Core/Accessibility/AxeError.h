#pragma once

#include <QHashFunctions>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>

#include "Platform/Intents/UserFacingError.h"

// The accessibility error the user sees when a look-up fails. Its raw value is its message.
// A case converts implicitly, so `return std::unexpected(AxeError::buttonNotFound);` and
// `error == AxeError::buttonNotFound` read as they should.
class AxeError : public Platform::UserFacingError {
public:
    enum Case {
        appCouldNotBeActivated,
        appHasNoMenuBar,
        windowNotFound,
        windowsNotFound,
        menuItemNotFound,
        menuItemInactive,
        buttonNotFound,
        buttonInactive,
        elementNotFound,
        cantFullscreenFloatingWindows,
    };

    AxeError(Case value) : case_(value) {}

    Case value() const { return case_; }
    QString rawValue() const;
    // The case whose message is exactly this text; nothing for any other text.
    static std::optional<AxeError> fromRawValue(const QString& rawValue);

    QString localizedDescription() const override { return rawValue(); }

    bool operator==(const AxeError& other) const { return case_ == other.case_; }

private:
    Case case_;
};

inline std::size_t qHash(const AxeError& error, std::size_t seed = 0) {
    return qHash(error.rawValue(), seed);
}

template <>
struct std::hash<AxeError> {
    std::size_t operator()(const AxeError& error) const { return qHash(error); }
};
