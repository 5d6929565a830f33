#pragma once

#include <QObject>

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
// runs (threads or processes) all count; the count stops at the largest 64-bit value.
void countActionRun();
