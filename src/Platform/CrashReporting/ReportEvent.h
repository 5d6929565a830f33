#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "Platform/Log/ErrorCapture.h"

namespace Platform {

// What every event of this process says about the build that made it.
struct ReportRelease {
    QString releaseName;
    QString dist;
    QString environment;
};

// A fresh event identifier: 32 lowercase hexadecimal digits.
QString newEventId();

// An event with its identifier, time, level and build, and nothing else yet.
QJsonObject newEvent(const ReportRelease& release, const QDateTime& time, const QString& level);

// The event for a short message ("info" unless told otherwise).
QJsonObject messageEvent(const QString& message, const ReportRelease& release,
                         const QDateTime& time, const QString& level = QStringLiteral("info"));

// The event for an error handed over by the program, with the stack where it was captured
// (backtrace_symbols lines, innermost first).
QJsonObject errorEvent(const CapturedError& error, const QStringList& stack,
                       const ReportRelease& release, const QDateTime& time);

// An exception entry {"type","value","stacktrace"} and the frames of a stack trace read from
// backtrace_symbols lines (innermost first; frames are listed outermost first).
QJsonObject exceptionValue(const QString& type, const QString& value, const QStringList& stack);
QJsonArray stackFrames(const QStringList& stack);

// The backtrace_symbols lines of the calling thread, without this function's own frame.
QStringList currentStack();

}  // namespace Platform
