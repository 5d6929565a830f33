#pragma once

#include <QString>

// The script every run is wrapped in: "__ARGKEYS__" becomes the handler's parameter list and
// "__APPLESCRIPT__" the caller's body, run inside a tell block for System Events. The handler
// answers {success flag, "", payload}: on success the JSON text of the returned values, on
// failure an AppleScriptRuntimeError code (0 when the body does not return by itself).
const QString& scriptTemplate();
