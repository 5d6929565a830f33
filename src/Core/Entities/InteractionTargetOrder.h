#pragma once

#include <QList>
#include <QString>
#include <algorithm>
#include <vector>

// Orders display names as the target pickers list them: lowercased, canonically normalized and
// compared by Unicode scalar values, independent of the user's locale.
QList<uint> interactionTargetSortKey(const QString& name);

// Stable sort of items by the sort key of nameOf(item).
template <class T, class NameOf>
void sortByTargetName(std::vector<T>& items, NameOf nameOf) {
    std::vector<std::pair<QList<uint>, T>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) keyed.emplace_back(interactionTargetSortKey(nameOf(item)), item);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
}
