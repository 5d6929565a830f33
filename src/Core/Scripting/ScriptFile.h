#pragma once

#include <QString>
#include <expected>

#include "Platform/Files/HeldFile.h"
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

// Creates a new file in folder, readable and writable by the user only, holding text as UTF-8,
// and holds it while the run is in flight, so that other runs do not remove it; on failure
// nothing is left behind.
std::expected<Platform::HeldFile, Platform::CapturedError> createExclusive(const QString& folder,
                                                                           double seconds,
                                                                           const QString& text);

// Removes the script files in folder that no run holds: those of runs that were killed before
// they could remove theirs. Best effort; what can't be removed stays.
void removeUnheld(const QString& folder);

}  // namespace ScriptFile
