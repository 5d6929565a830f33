#include "Core/Services/UserDefaultsManager.h"

#include <limits>
#include <mutex>

#include "Platform/Clock/Clock.h"
#include "Platform/Defaults/Defaults.h"

UserDefaultsManager& UserDefaultsManager::shared() {
    static UserDefaultsManager* instance = new UserDefaultsManager;
    return *instance;
}

namespace {

void addToCount(qint64 runs) {
    Platform::Defaults::standard().update<qint64>(
        Wexo::Keys::actionsCallCount, [runs](qint64 count) {
            constexpr qint64 largest = std::numeric_limits<qint64>::max();
            return count > largest - runs ? largest : count + runs;
        });
}

// The open batch of this process.
struct Batch {
    std::mutex mutex;
    bool isOpen = false;
    qint64 pending = 0;
    Platform::Clock::Duration lastStored{};

    // Called with mutex held.
    void store() {
        if (pending > 0) addToCount(pending);
        pending = 0;
        lastStored = Platform::clock()->now();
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
    std::unique_lock lock(open.mutex);
    if (!open.isOpen) {
        lock.unlock();
        addToCount(1);
        return;
    }
    ++open.pending;
    if (Platform::clock()->now() - open.lastStored >= RunCountBatch::flushInterval) open.store();
}

RunCountBatch::RunCountBatch() {
    std::lock_guard lock(batch().mutex);
    batch().isOpen = true;
    batch().lastStored = Platform::clock()->now();
}

RunCountBatch::~RunCountBatch() {
    std::lock_guard lock(batch().mutex);
    batch().store();
    batch().isOpen = false;
}
