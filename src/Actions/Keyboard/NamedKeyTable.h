#pragma once

#include <QString>
#include <utility>
#include <vector>

// A section of the named-key table: its label and its keys (name, virtual key code) in order.
struct NamedKeySection {
    QString label;
    std::vector<std::pair<QString, int>> items;
};

// The keys Simulate Specific Key offers: six sections, 59 keys, every code distinct and below
// 128. Built once, on first use.
const std::vector<NamedKeySection>& namedKeySections();
