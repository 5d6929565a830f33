/*
 * Turns the named-key table into entities. Keys are looked up by the code they have stored, and
 * the display definition names each key.
 */
#include "Actions/Keyboard/NamedKey.h"

#include <algorithm>

#include "Actions/Keyboard/NamedKeyTable.h"

const std::vector<NamedKey>& NamedKey::allKeys() {
    // The table is flattened once, on the first call. Every key made from it has its id equal to
    // its keycode.
    static const std::vector<NamedKey> keys = [] {
        std::vector<NamedKey> flattened;
        for (const NamedKeySection& section : namedKeySections())
            for (const auto& [name, code] : section.items)
                flattened.push_back(fromTable(name, code));
        return flattened;
    }();
    return keys;
}

// Walks the table rather than the requested codes. That keeps the results in table order, shows a
// requested code twice only once, and drops codes not in the table.
std::vector<NamedKey> NamedKey::Query::entitiesFor(const std::vector<int>& identifiers) const {
    std::vector<NamedKey> found;
    for (const NamedKey& key : allKeys())
        if (std::ranges::find(identifiers, key.keycode) != identifiers.end()) found.push_back(key);
    return found;
}

std::vector<NamedKey> NamedKey::Query::entitiesMatching(const QString&) const {
    return {};
}

const Platform::EntityDefinition<NamedKey>& appEntityDefinition(Platform::TypeTag<NamedKey>) {
    static const Platform::EntityDefinition<NamedKey> definition{
        "Key",
        &NamedKey::id,
        {Platform::property(&NamedKey::keycode, "keycode"),
         Platform::property(&NamedKey::name, "name")},
        [](const NamedKey& key) { return Platform::DisplayRepresentation{key.name}; },
        NamedKey::Query{}};
    return definition;
}
