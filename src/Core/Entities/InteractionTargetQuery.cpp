#include "Core/Entities/InteractionTargetQuery.h"

std::vector<InteractionTarget> InteractionTargetQuery::entitiesFor(
    const QStringList& identifiers) const {
    std::vector<InteractionTarget> found;
    for (const auto& section :
         InteractionTargetManager::shared()->appSections(true, true, true, true))
        for (const auto& target : section.items)
            if (identifiers.contains(target.id)) found.push_back(target);
    return found;
}

std::vector<InteractionTarget> InteractionTargetQuery::entitiesMatching(const QString&) const {
    return {};
}

std::vector<InteractionTargetManager::AppSection> allInteractionTargetSections() {
    return InteractionTargetManager::shared()->appSections(true, true, true, true);
}

std::vector<InteractionTargetManager::AppSection> appInteractionTargetSections() {
    return InteractionTargetManager::shared()->appSections(false, true, true, true);
}

std::vector<InteractionTargetManager::AppSection> namedAppInteractionTargetSections() {
    return InteractionTargetManager::shared()->appSections(false, false, true, true);
}
