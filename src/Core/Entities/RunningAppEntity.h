#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Entities/WindowEntity.h"
#include "Platform/Intents/AppEntity.h"

class AxeApp;

// A static snapshot of one running application with snapshots of its windows: Get App's
// result. It is only returned, never resolved back to the live application.
struct RunningAppEntity {
    Platform::TransientID id;
    QString name;
    std::optional<WindowEntity> mainWindow;
    std::optional<WindowEntity> focusedWindow;
    std::vector<WindowEntity> windows;
    bool isFrontmost = false;
    bool isHidden = false;

    // Always a snapshot: unreadable attributes give no windows and false.
    static RunningAppEntity fromApp(const std::shared_ptr<AxeApp>& app);

    // The multi-line key/value description for debug logs.
    QString descriptionText() const;

    bool operator==(const RunningAppEntity&) const = default;
};

const Platform::EntityDefinition<RunningAppEntity>& appEntityDefinition(
    Platform::TypeTag<RunningAppEntity>);
