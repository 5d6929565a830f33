#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <csignal>
#include <optional>

#include "Platform/CrashReporting/ReportEvent.h"

namespace Platform {

// A crash file: written by the crash handler in the dying process, read at the next start.
// Lines "key: value" (release, dist, environment, cause, signal, time, and for an uncaught
// exception exception-type and exception-text), then "stack:" and backtrace_symbols lines.
inline constexpr const char* crashFileMagicLine = "trevalk crash report";
// Crash files are named "<milliseconds>-<pid>.crash".
inline const QString crashFileSuffix = QStringLiteral(".crash");

struct FatalSignal {
    int number;
    const char* name;
    const char* description;
};
inline constexpr FatalSignal fatalSignals[] = {
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGABRT, "SIGABRT", "Aborted"},
    {SIGBUS, "SIGBUS", "Bus error"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGFPE, "SIGFPE", "Floating-point exception"},
};

// A crash as the handler wrote it down.
struct CrashRecord {
    QString cause;  // the signal's name ("SIGSEGV"), or "uncaught exception"
    int signal = 0;
    QString exceptionType;  // for an uncaught exception
    QString exceptionText;
    QDateTime time;
    ReportRelease release;  // of the build that crashed
    QStringList stack;      // backtrace_symbols lines, innermost first
};

// A crash file holds a few lines and 128 stack frames; a larger one is no crash file.
inline constexpr qint64 maxCrashFileBytes = 1024 * 1024;

// Reads a crash file; nothing when it is no crash file (or not a regular file, or too large).
std::optional<CrashRecord> readCrashFile(const QString& path);

// The fatal event for a recorded crash.
QJsonObject crashEvent(const CrashRecord& record);

}  // namespace Platform
