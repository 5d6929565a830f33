#pragma once

#include <QString>
#include <vector>

#include "Platform/Intents/IntentDefinition.h"

namespace Platform {

// The actions a host offers, in the order listed.
class IntentCatalog {
public:
    explicit IntentCatalog(std::vector<const IntentDefinition*> intents)
        : intents_(std::move(intents)) {}

    const std::vector<const IntentDefinition*>& all() const { return intents_; }
    // The action with this identifier or, failing that, this title; nullptr when none.
    const IntentDefinition* find(const QString& identifierOrTitle) const;

private:
    std::vector<const IntentDefinition*> intents_;
};

}  // namespace Platform
