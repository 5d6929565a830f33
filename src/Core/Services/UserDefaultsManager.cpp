#include "Core/Services/UserDefaultsManager.h"

#include <expected>
#include <limits>
#include <mutex>

#include "Platform/Clock/Clock.h"
#include "Platform/Defaults/Defaults.h"

UserDefaultsManager& UserDefaultsManager::shared() {
    static UserDefaultsManager* instance = new UserDefaultsManager;
    return *instance;
}

QString UnstoredRuns::message() const {
    return QStringLiteral("%1: cannot store the count of %2 action %3: %4")
        .arg(file)
        .arg(runs)
        .arg(runs == 1 ? QStringLiteral("run") : QStringLiteral("runs"), reason);
}

namespace {

// Adds runs to the stored count; why not when the defaults file cannot be read or written.
std::expected<qint64, QString> addToCount(qint64 runs) {
    return Platform::Defaults::standard().update<qint64>(
        Wexo::Keys::actionsCallCount, [runs](qint64 count) {
            constexpr qint64 largest = std::numeric_limits<qint64>::max();
            return count > largest - runs ? largest : count + runs;
        });
}

// The runs of this process that are counted but not yet stored, and the open batch.
struct Batch {
    std::mutex mutex;
    bool isOpen = false;
    qint64 pending = 0;
    Platform::Clock::Duration lastStored{};

    // Called with mutex held. What fails to be stored stays pending for the next store.
    std::optional<UnstoredRuns> store() {
        lastStored = Platform::clock()->now();
        if (pending == 0) return std::nullopt;
        const auto stored = addToCount(pending);
        if (!stored)
            return UnstoredRuns{pending, Platform::Defaults::standard().filePath(), stored.error()};
        pending = 0;
        return std::nullopt;
    }
};

Batch& batch() {
    static Batch instance;
    return instance;
}

}  // namespace

void countActionRun() {
    UserDefaultsManager::shared();
    Batch& open = batch();
    std::lock_guard lock(open.mutex);
    ++open.pending;
    if (!open.isOpen || Platform::clock()->now() - open.lastStored >= RunCountBatch::flushInterval)
        open.store();
}

RunCountBatch::RunCountBatch() {
    std::lock_guard lock(batch().mutex);
    batch().isOpen = true;
    batch().lastStored = Platform::clock()->now();
}

RunCountBatch::~RunCountBatch() {
    if (!ended_) end();
}

std::optional<UnstoredRuns> RunCountBatch::end() {
    std::lock_guard lock(batch().mutex);
    ended_ = true;
    batch().isOpen = false;
    return batch().store();
}
