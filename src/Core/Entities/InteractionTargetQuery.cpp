/*
 * Resolves stored identifiers against the full set of picker sections, and names the section set
 * each kind of picker offers, all taken from the shared manager.
 */
#include "Core/Entities/InteractionTargetQuery.h"

std::vector<InteractionTarget> InteractionTargetQuery::entitiesFor(
    const QStringList& identifiers) const {
    std::vector<InteractionTarget> found;
    // Each call rebuilds every section, so running applications are read again; an identifier that
    // matches no current target is dropped without notice.
    for (const auto& section : allInteractionTargetSections())
        for (const auto& target : section.items)
            if (identifiers.contains(target.id)) found.push_back(target);
    return found;
}

std::vector<InteractionTarget> InteractionTargetQuery::entitiesMatching(const QString&) const {
    // The text is ignored and nothing is offered.
    return {};
}

std::vector<InteractionTargetManager::AppSection> allInteractionTargetSections() {
    return InteractionTargetManager::shared()->appSections(
        {.systemWide = true, .frontmost = true, .running = true, .installed = true});
}

std::vector<InteractionTargetManager::AppSection> appInteractionTargetSections() {
    return InteractionTargetManager::shared()->appSections(
        {.frontmost = true, .running = true, .installed = true});
}

std::vector<InteractionTargetManager::AppSection> namedAppInteractionTargetSections() {
    return InteractionTargetManager::shared()->appSections({.running = true, .installed = true});
}
