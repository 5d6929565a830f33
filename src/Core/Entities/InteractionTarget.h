#pragma once

#include <QString>
#include <optional>

#include "Platform/Workspace/Workspace.h"

// The application an action addresses: an application by bundle identifier, the frontmost
// application (".focussed") or the whole system (".systemwide"). Identity is the id alone.
struct InteractionTarget {
    QString id;
    QString name;

    static inline const QString systemWideID = QStringLiteral(".systemwide");
    static inline const QString focussedID = QStringLiteral(".focussed");

    static InteractionTarget systemWide() { return {systemWideID, "macOS (system-wide)"}; }
    static InteractionTarget focussed() { return {focussedID, "frontmost app"}; }

    // The target of a running application: its bundle identifier and localized name, kept as
    // they are. Nothing when either is missing or blank.
    static std::optional<InteractionTarget> fromRunningApplication(
        const Platform::RunningApplication& application);

    bool operator==(const InteractionTarget& other) const { return id == other.id; }
};
