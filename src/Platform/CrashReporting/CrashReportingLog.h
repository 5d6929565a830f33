#pragma once

#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"

namespace Platform {

// The crash reporter's logger: subsystem = the main bundle's identifier, category
// "CrashReporter". Nothing it writes carries the endpoint's key.
inline Logger crashReportingLog() {
    return Logger(Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.wexo.trevalk")),
                  QStringLiteral("CrashReporter"));
}

}  // namespace Platform
