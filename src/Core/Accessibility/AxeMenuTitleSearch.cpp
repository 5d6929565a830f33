/*
 * Searches menu trees depth first for an element whose title matches, comparing each node's own
 * title by equality and its sub-menu items by the chosen filter. The constructor prepares the
 * comparisons once, and regex patterns only for the regex filter; every call to search reuses them
 * and shares one visited set and the caller's budget.
 */
#include "Core/Accessibility/AxeMenuTitleSearch.h"

#include <algorithm>

#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Accessibility/AxeMenuTitles.h"

using Platform::AXElement;

namespace {

TextMatch textMatchOf(StringFilterEnum filter) {
    switch (filter) {
        case StringFilterEnum::contains:
            return TextMatch::contains;
        case StringFilterEnum::beginsWith:
            return TextMatch::beginsWith;
        case StringFilterEnum::endsWith:
            return TextMatch::endsWith;
        // Exact match and regex both compare by equality here; regex titles are matched by the
        // patterns instead.
        case StringFilterEnum::isExactly:
        case StringFilterEnum::regex:
            break;
    }
    return TextMatch::equals;
}

}  // namespace

AxeMenuTitleSearch::AxeMenuTitleSearch(const QString& title, StringFilterEnum filter,
                                       bool caseInsensitive, AxeVisitBudget& budget)
    : filter_(filter),
      caseSensitivity_(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive),
      ownTitle_(titleComparisons(titleVariants(title, caseInsensitive), TextMatch::equals,
                                 caseInsensitive)),
      byFilter_(titleComparisons(titleVariants(title, caseInsensitive), textMatchOf(filter),
                                 caseInsensitive)),
      budget_(budget) {
    if (filter_ != StringFilterEnum::regex) return;
    // The variants are not lowercased, so case is left to the pattern's case sensitivity.
    for (const auto& pattern : titleVariants(title, false))
        patterns_.emplace_back(pattern, caseSensitivity_);
}

ComparableText AxeMenuTitleSearch::comparableTitle(const QString& title) const {
    return ComparableText(title, caseSensitivity_, budget_.stop());
}

bool AxeMenuTitleSearch::matchesByFilter(const QString& title,
                                         const ComparableText& comparable) const {
    if (filter_ != StringFilterEnum::regex)
        return matchesAny(byFilter_, comparable, budget_.stop());
    return std::ranges::any_of(patterns_,
                               [&](const TitlePattern& pattern) { return pattern.foundIn(title); });
}

std::optional<AXElement> AxeMenuTitleSearch::search(const AXElement& node) {
    // A node already searched, or one the budget can't pay for, yields nothing; the root is level
    // 1.
    if (!visited_.insert(node).second || !budget_.visit()) return std::nullopt;
    return search(node, comparableTitle(menuElementTitle(node)), 1);
}

std::optional<AXElement> AxeMenuTitleSearch::search(const AXElement& node,
                                                    const ComparableText& nodeTitle, int level) {
    // Its own title is always compared by equality: that is how a top-level menu is found.
    if (matchesAny(ownTitle_, nodeTitle, budget_.stop())) return node;
    // Its items would lie one level deeper.
    if (level >= maxMenuDepth) return std::nullopt;
    for (const auto& child : submenuChildren(node, budget_)) {
        if (!budget_.visit()) return std::nullopt;
        const QString childTitle = menuElementTitle(child);
        const ComparableText comparable = comparableTitle(childTitle);
        // The filter is tested before the visited check, so an element already visited can still
        // match; only the descent into it is skipped.
        if (matchesByFilter(childTitle, comparable)) return child;
        if (!visited_.insert(child).second) continue;
        // The child's prepared title becomes nodeTitle, so each title is read once; with
        // maxMenuDepth 64, nothing below level 64 is searched.
        if (auto found = search(child, comparable, level + 1)) return found;
    }
    return std::nullopt;
}
