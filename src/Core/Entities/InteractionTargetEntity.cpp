/*
 * Exposes InteractionTarget to the intents layer: one entity definition built once and shared, and
 * three option providers that turn the manager's labelled sections into item collections. Each
 * item carries the target with its name as title. The providers differ only in which section list
 * they ask for, and only the all-targets provider gives a default.
 */
#include "Core/Entities/InteractionTargetEntity.h"

#include "Core/Entities/InteractionTargetQuery.h"

namespace {

Platform::ItemCollection<InteractionTarget> itemsOf(
    const std::vector<InteractionTargetManager::AppSection>& sections) {
    Platform::ItemCollection<InteractionTarget> collection;
    for (const auto& section : sections) {
        Platform::OptionSection<InteractionTarget> items{section.label, {}};
        // Section and item order stay as the manager gives them; an empty section is still added
        // with its label.
        for (const InteractionTarget& target : section.items)
            items.items.push_back({target, target.name, {}});
        collection.sections.push_back(std::move(items));
    }
    return collection;
}

}  // namespace

const Platform::EntityDefinition<InteractionTarget>& appEntityDefinition(
    Platform::TypeTag<InteractionTarget>) {
    // A function-local static is initialized once, even when the first calls run concurrently, and
    // every call returns the same definition.
    static const Platform::EntityDefinition<InteractionTarget> definition{
        "Interaction Target (Trevalk, static snapshot)",
        &InteractionTarget::id,
        {Platform::property(&InteractionTarget::name, "name")},
        [](const InteractionTarget& target) {
            return Platform::DisplayRepresentation{target.name};
        },
        InteractionTargetQuery{}};
    return definition;
}

Platform::ItemCollection<InteractionTarget> AllInteractionTargetsProvider::results() const {
    return itemsOf(allInteractionTargetSections());
}

std::optional<InteractionTarget> AllInteractionTargetsProvider::defaultResult() const {
    return InteractionTarget::focussed();
}

Platform::ItemCollection<InteractionTarget> AppInteractionTargetsProvider::results() const {
    return itemsOf(appInteractionTargetSections());
}

Platform::ItemCollection<InteractionTarget> NamedAppInteractionTargetsProvider::results() const {
    return itemsOf(namedAppInteractionTargetSections());
}
