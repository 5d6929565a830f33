#pragma once

#include <QString>
#include <stop_token>

#include "Platform/Workspace/Workspace.h"

// The running application of a target without launching anything: the frontmost application
// for ".focussed", otherwise the first running application with the bundle identifier.
// Nothing when there is none (".systemwide" always gives nothing).
Platform::RunningApplicationRef runningApplicationForTarget(const QString& targetID);

// Opens the target's application, activates it and waits until it has finished launching:
// a 0.2 s pause, then up to 25 polls 0.2 s apart on the platform clock. Returns the
// application, also when it is still launching after the polls, or nothing when it was not
// found or could not be opened. A stop request cuts the waits short; the polls then run
// without waiting and the function returns what it has. Never throws.
Platform::RunningApplicationRef launchAndActivateTarget(const QString& targetID,
                                                        std::stop_token stop = {});
