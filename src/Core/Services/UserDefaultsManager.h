#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

#include "Platform/Defaults/DefaultsKey.h"

namespace Wexo::Keys {
// The number of counted action runs since the application was first used.
inline const Platform::DefaultsKey<qint64> actionsCallCount{"562f48bf", 0};
}  // namespace Wexo::Keys

// The observable object that every counted action run touches before it updates the count.
// It holds no state of its own.
class UserDefaultsManager : public QObject {
    Q_OBJECT
public:
    static UserDefaultsManager& shared();

private:
    UserDefaultsManager() = default;
};

// Counts one action run: adds 1 to actionsCallCount under the suite's lock, so concurrent
// runs (threads or processes) all count; the count stops at the largest 64-bit value. While a
// RunCountBatch is open, the run is counted in the batch. Runs whose count could not be stored
// (the defaults file cannot be written) stay pending in this process and go with the next store.
void countActionRun();

// Counted action runs that could not be stored: how many, in which file and why.
struct UnstoredRuns {
    qint64 runs = 0;
    QString file;
    QString reason;

    // "FILE: cannot store the count of N action runs: REASON"
    QString message() const;
};

// The action runs of a command that may run many (a shortcut file): counted in memory and added
// to actionsCallCount in one update when the batch ends, and meanwhile whenever flushInterval has
// passed since the last one, so that a shortcut of a thousand steps writes the defaults file a
// few times rather than a thousand. Every run still counts, in every process. One batch at a
// time in a process.
class RunCountBatch {
public:
    static constexpr std::chrono::seconds flushInterval{1};

    RunCountBatch();
    // Ends the batch, unless end() did.
    ~RunCountBatch();
    RunCountBatch(const RunCountBatch&) = delete;
    RunCountBatch& operator=(const RunCountBatch&) = delete;

    // Stores the pending runs and ends the batch; the runs that could not be stored, if any.
    std::optional<UnstoredRuns> end();

private:
    bool ended_ = false;
};
