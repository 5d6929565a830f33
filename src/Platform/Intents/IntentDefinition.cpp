/*
 * Finds a parameter row by exact name in table order; with duplicate names the first row wins, and
 * nullptr means none.
 */
#include "Platform/Intents/IntentDefinition.h"

#include <algorithm>

namespace Platform {

const ParameterInfo* IntentDefinition::parameter(const QString& name) const {
    const auto& all = parameters();
    const auto found = std::ranges::find(all, name, &ParameterInfo::name);
    return found == all.end() ? nullptr : &*found;
}

}  // namespace Platform
