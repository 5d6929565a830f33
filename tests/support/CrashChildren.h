#pragma once

#include <QByteArray>

namespace TestSupport {

// For tests whose child processes die of a fatal signal on purpose (death tests, crashing
// programs): while it lives, children started from here leave fatal signals to the program's own
// handlers. Under the sanitizers the runtime would otherwise take the signal first and end the
// child its own way, without the crash file the test looks for. Nothing changes without them.
class CrashChildren {
public:
    CrashChildren();
    ~CrashChildren();
    CrashChildren(const CrashChildren&) = delete;
    CrashChildren& operator=(const CrashChildren&) = delete;

private:
    QByteArray previous_;
    bool wasSet_;
};

}  // namespace TestSupport
