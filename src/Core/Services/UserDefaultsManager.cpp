#include "Core/Services/UserDefaultsManager.h"

#include <limits>

#include "Platform/Defaults/Defaults.h"

UserDefaultsManager& UserDefaultsManager::shared() {
    static UserDefaultsManager* instance = new UserDefaultsManager;
    return *instance;
}

void countActionRun() {
    UserDefaultsManager::shared();
    Platform::Defaults::standard().update<qint64>(Wexo::Keys::actionsCallCount, [](qint64 count) {
        return count == std::numeric_limits<qint64>::max() ? count : count + 1;
    });
}
