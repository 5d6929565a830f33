#include "Actions/Keyboard/NamedKeyProvider.h"

#include "Actions/Keyboard/NamedKeyTable.h"

// Builds the picker once: one section per table section, with each key titled by its name and an
// empty third field.
Platform::ItemCollection<NamedKey> NamedKeyProvider::results() const {
    static const Platform::ItemCollection<NamedKey> collection = [] {
        Platform::ItemCollection<NamedKey> built;
        for (const NamedKeySection& section : namedKeySections()) {
            Platform::OptionSection<NamedKey> items{section.label, {}};
            for (const auto& [name, code] : section.items)
                items.items.push_back({NamedKey::fromTable(name, code), name, {}});
            built.sections.push_back(std::move(items));
        }
        return built;
    }();
    return collection;
}
