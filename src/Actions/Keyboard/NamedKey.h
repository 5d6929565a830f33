#pragma once

#include <QString>
#include <vector>

#include "Platform/Intents/AppEntity.h"

// A key of the named-key table as an app entity: its identity is its virtual key code. Keys
// are only ever made from the table (namedKeySections()).
struct NamedKey {
    int id = 0;
    int keycode = 0;
    QString name;

    // Turns stored key codes back into keys of the table.
    struct Query {
        // Every key whose code was asked for, in table order, each at most once; codes of no
        // key are dropped.
        std::vector<NamedKey> entitiesFor(const std::vector<int>& identifiers) const;
        // Searching by text offers nothing.
        std::vector<NamedKey> entitiesMatching(const QString& text) const;
    };

    static NamedKey fromTable(const QString& name, int code) { return {code, code, name}; }
    // Every key of the table, sections in order and keys in order within each.
    static const std::vector<NamedKey>& allKeys();

    bool operator==(const NamedKey&) const = default;
};

// Type display "Key"; a key shows by its name.
const Platform::EntityDefinition<NamedKey>& appEntityDefinition(Platform::TypeTag<NamedKey>);
