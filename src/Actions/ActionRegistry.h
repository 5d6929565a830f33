#pragma once

#include "Platform/Intents/IntentCatalog.h"

// Every action, in the order the host lists them. Adding an action is its own file plus one
// line in ActionRegistry.cpp; help, describe, look-up by identifier or title and the host all
// read this list.
class ActionRegistry {
public:
    static const Platform::IntentCatalog& catalog();
};
