#include "CrashChildren.h"

#include <QtGlobal>

namespace TestSupport {

namespace {
constexpr char optionsVariable[] = "ASAN_OPTIONS";
// The runtime's own handlers for the fatal signals, and its alternate signal stack, which the
// program sets up for itself.
constexpr char signalsLeftToTheProgram[] =
    "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
    "use_sigaltstack=0";
}  // namespace

CrashChildren::CrashChildren()
    : previous_(qgetenv(optionsVariable)), wasSet_(qEnvironmentVariableIsSet(optionsVariable)) {
    QByteArray options = previous_;
    if (!options.isEmpty()) options += ':';
    qputenv(optionsVariable, options + signalsLeftToTheProgram);
}

CrashChildren::~CrashChildren() {
    if (wasSet_)
        qputenv(optionsVariable, previous_);
    else
        qunsetenv(optionsVariable);
}

}  // namespace TestSupport
