#pragma once

#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "Core/Accessibility/AxeVisitBudget.h"
#include "Core/Parameters/StringFilterEnum.h"
#include "Core/Services/TextComparison.h"
#include "Core/Services/TitlePattern.h"
#include "Platform/Accessibility/Accessibility.h"

// The depth-first title search of the menu bar, with its candidates and patterns prepared once
// per search. Not part of the public surface: AxeMenuBar uses it.
class AxeMenuTitleSearch {
public:
    // The search counts the elements it reads against the budget, which must outlive it.
    AxeMenuTitleSearch(const QString& title, StringFilterEnum filter, bool caseInsensitive,
                       AxeVisitBudget& budget);

    // Searches below one node: the node itself by equality with its own title, then each item
    // of its sub-menu by the filter, each followed by its own sub-menu. Nothing once the budget
    // has ended.
    std::optional<Platform::AXElement> search(const Platform::AXElement& node);

private:
    // Each title is read and prepared once: the filter compares it as a child, and the
    // equality with its own title as the node searched next.
    std::optional<Platform::AXElement> search(const Platform::AXElement& node,
                                              const ComparableText& nodeTitle, int level);
    // Whether a child's title matches by the filter.
    bool matchesByFilter(const QString& title, const ComparableText& comparable) const;
    ComparableText comparableTitle(const QString& title) const;

    StringFilterEnum filter_;
    Qt::CaseSensitivity caseSensitivity_;
    // The candidates compared by equality (a node's own title) and by the filter (its items).
    std::vector<TextComparison> ownTitle_;
    std::vector<TextComparison> byFilter_;
    std::vector<TitlePattern> patterns_;
    AxeVisitBudget& budget_;
    // Another application's tree may loop back on itself; each element is searched once.
    std::set<Platform::AXElement> visited_;
};
