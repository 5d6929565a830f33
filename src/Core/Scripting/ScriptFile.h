#pragma once

#include <QString>
#include <expected>

#include "Platform/Log/ErrorCapture.h"

// The run's script file in the "Temp" folder. Its name is the time of writing in seconds since
// 1 January 2001 (UTC), in the shortest text that reads back as the same double, plus
// ".applescript". Runs in the same instant get "-2", "-3", ... before the extension: the file
// is created exclusively, so no run ever writes over another's script.
namespace ScriptFile {

// Seconds since 1 January 2001, 00:00:00 UTC, now.
double secondsSinceReferenceDate();

// "<seconds>.applescript" for the first attempt, "<seconds>-<n>.applescript" for attempt n.
QString fileName(double seconds, int attempt = 1);

// Creates a new file in folder, readable and writable by the user only, holding text as UTF-8.
// Returns its path; on failure nothing is left behind.
std::expected<QString, Platform::CapturedError> createExclusive(const QString& folder,
                                                                double seconds,
                                                                const QString& text);

}  // namespace ScriptFile
