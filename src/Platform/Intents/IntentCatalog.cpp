/*
 * Looks up an action by identifier first, and by title only when no identifier matches, so an
 * identifier match always wins over a title match.
 */
#include "Platform/Intents/IntentCatalog.h"

namespace Platform {

const IntentDefinition* IntentCatalog::find(const QString& identifierOrTitle) const {
    for (const IntentDefinition* intent : intents_)
        if (intent->identifier() == identifierOrTitle) return intent;
    for (const IntentDefinition* intent : intents_)
        if (intent->title() == identifierOrTitle) return intent;
    return nullptr;
}

}  // namespace Platform
