#include "Actions/ActionRegistry.h"

const Platform::IntentCatalog& ActionRegistry::catalog() {
    static const Platform::IntentCatalog catalog{{}};
    return catalog;
}
