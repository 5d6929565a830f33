#pragma once

#include <QString>
#include <chrono>

#include "Platform/CrashReporting/CrashFile.h"

namespace Platform {

// How long a thread that crashes while another one writes the crash file waits for it to
// finish before the process ends anyway.
inline constexpr std::chrono::milliseconds crashWriteWaitLimit = std::chrono::seconds(5);

// Installs handlers for the fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE) and for
// std::terminate. On a crash they write one crash file into the outbox folder with only
// async-signal-safe calls (the folder, the file name and the text are prepared here), then let
// the process die as it would have. The first crashing thread writes; another one crashing
// meanwhile waits for it, at most `waitLimit`. Once per process; false when the folder cannot
// be opened.
bool installCrashHandlers(const QString& outboxPath, const ReportRelease& release,
                          std::chrono::milliseconds waitLimit = crashWriteWaitLimit);

// For tests: runs in the handler of the first crash once the file holds the crash's cause,
// before its stack, so a test can crash a second thread at that moment. Async-signal-safe only.
void setCrashWritingHook(void (*hook)());

}  // namespace Platform
