#pragma once

#include <QString>

#include "Platform/CrashReporting/CrashFile.h"

namespace Platform {

// Installs handlers for the fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE) and for
// std::terminate. On a crash they write one crash file into the outbox folder with only
// async-signal-safe calls (the folder, the file name and the text are prepared here), then let
// the process die as it would have. Once per process; false when the folder cannot be opened.
bool installCrashHandlers(const QString& outboxPath, const ReportRelease& release);

}  // namespace Platform
