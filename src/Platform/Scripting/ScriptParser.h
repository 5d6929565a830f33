#pragma once

#include <QString>

#include "Platform/Scripting/ScriptSyntax.h"

namespace Platform {

// Parses a script of the documented subset (docs/script-subset.md). Throws ScriptError with
// -2740 (syntax error), -2741 ("Expected ... but found ...") or -2750..-2755 (duplicate
// parameter, property or handler; misplaced exit), the message naming the line.
Syntax::Script parseScript(const QString& source);

}  // namespace Platform
