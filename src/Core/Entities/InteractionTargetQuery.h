#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "Core/Entities/InteractionTarget.h"
#include "Core/Entities/InteractionTargetManager.h"

// Turns stored target identifiers back into targets.
struct InteractionTargetQuery {
    // Every target of every section whose id was asked for, in section order and item order
    // (not request order). An application both running and installed comes back twice: first
    // with its running name, then with its bundle's name.
    std::vector<InteractionTarget> entitiesFor(const QStringList& identifiers) const;
    // Searching by text offers nothing.
    std::vector<InteractionTarget> entitiesMatching(const QString& text) const;
};

// The sections each target picker offers.
// Every target: "Dynamic" (system-wide, frontmost), "Running apps", "Installed apps".
std::vector<InteractionTargetManager::AppSection> allInteractionTargetSections();
// Applications and the frontmost one: "Dynamic" (frontmost only), "Running apps", "Installed apps".
std::vector<InteractionTargetManager::AppSection> appInteractionTargetSections();
// Named applications only: "Running apps", "Installed apps".
std::vector<InteractionTargetManager::AppSection> namedAppInteractionTargetSections();
