#pragma once

#include <QString>
#include <functional>

namespace Platform {

// An error handed to the crash and error reporting client.
struct CapturedError {
    QString domain;       // where it came from, for example "NSCocoaErrorDomain" or a type name
    long long code = 0;   // its numeric code
    QString description;  // its user-facing description
};

// Hands an error to the reporting client. Until a client is installed (trevalk and
// trevalk-shortcuts both install one at start-up), errors are dropped.
void captureError(const CapturedError& error);

// Installs the reporting client's capture operation; pass an empty function to remove it.
void setErrorCapture(std::function<void(const CapturedError&)> capture);

}  // namespace Platform
