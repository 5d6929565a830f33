#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/InteractionTargetEntity.h"
#include "Core/Parameters/WindowTypeSelection.h"
#include "Platform/Intents/AppEntity.h"

class AxeWindow;

// A static snapshot of one window of another application, handed to Shortcuts and back. The
// values do not follow the window; its application target and window number (in internalID)
// resolve it back to the live window.
struct WindowEntity {
    Platform::TransientID id;
    QString title;
    InteractionTarget app;
    WindowTypeSelection windowType = WindowTypeSelection::standard;
    bool isMainWindow = false;
    bool isFocused = false;
    bool isModal = false;
    bool isMinimized = false;
    bool isMaximized = false;
    bool isFullScreen = false;
    qint64 width = 0;
    qint64 height = 0;
    qint64 posX = 0;
    qint64 posY = 0;
    // The application's process identifier and the window number joined by ":"; "00000" in
    // place of a window number that could not be read.
    QString internalID;

    // The snapshot of a window; nothing when its application yields no target or can't be
    // found running again.
    static std::optional<WindowEntity> fromWindow(const AxeWindow& window);

    // The window number after the last ":" of internalID; nothing for "00000" or a piece that
    // is no 32-bit unsigned decimal number.
    std::optional<std::uint32_t> windowID() const;
    // The live window: the first running application of the target, its window with windowID.
    std::shared_ptr<AxeWindow> axeWindow() const;
    // The multi-line key/value description for debug logs.
    QString descriptionText() const;

    bool operator==(const WindowEntity&) const = default;
};

const Platform::EntityDefinition<WindowEntity>& appEntityDefinition(
    Platform::TypeTag<WindowEntity>);

// The live windows of the snapshots that still resolve, in input order; once the stop is
// requested, no further snapshot is resolved.
std::vector<std::shared_ptr<AxeWindow>> axeWindowsFromEntities(
    const std::vector<WindowEntity>& entities, std::stop_token stop);
