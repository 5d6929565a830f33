#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "Platform/CrashReporting/ReportEvent.h"

namespace Platform {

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

// Installs handlers for the fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE) and for
// std::terminate. On a crash they write one crash file into the outbox folder with only
// async-signal-safe calls (the folder, the file name and the text are prepared here), then let
// the process die as it would have. Once per process; false when the folder cannot be opened.
bool installCrashHandlers(const QString& outboxPath, const ReportRelease& release);

// Crash files are named "<milliseconds>-<pid>.crash".
inline const QString crashFileSuffix = QStringLiteral(".crash");

// Reads a crash file; nothing when it is no crash file.
std::optional<CrashRecord> readCrashFile(const QString& path);

// The fatal event for a recorded crash.
QJsonObject crashEvent(const CrashRecord& record);

}  // namespace Platform
