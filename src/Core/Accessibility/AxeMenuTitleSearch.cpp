#include "Core/Accessibility/AxeMenuTitleSearch.h"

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
        case StringFilterEnum::isExactly:
        case StringFilterEnum::regex:
            break;
    }
    return TextMatch::equals;
}

// The pattern with the engine's step limit lowered to maxRegexStepsPerTitle. The engine takes
// the last of the settings that open a pattern, so the limit goes after the pattern's own.
QString withStepLimit(const QString& pattern) {
    static const QRegularExpression openingSettings(
        QStringLiteral("^(?:\\(\\*(?:UTF|UCP|NOTEMPTY(?:_ATSTART)?|NO_[A-Z_]+|LIMIT_[A-Z]+=\\d+|"
                       "CR|LF|CRLF|ANYCRLF|ANY|NUL|BSR_[A-Z]+)\\))*"));
    const auto settings = openingSettings.match(pattern).capturedLength();
    return pattern.first(settings) +
           QStringLiteral("(*LIMIT_MATCH=%1)").arg(AxeMenuTitleSearch::maxRegexStepsPerTitle) +
           pattern.sliced(settings);
}

}  // namespace

AxeMenuTitleSearch::AxeMenuTitleSearch(const QString& title, StringFilterEnum filter,
                                       bool caseInsensitive, AxeVisitBudget& budget)
    : filter_(filter),
      ownTitle_(titleComparisons(titleVariants(title, caseInsensitive), TextMatch::equals,
                                 caseInsensitive)),
      byFilter_(titleComparisons(titleVariants(title, caseInsensitive), textMatchOf(filter),
                                 caseInsensitive)),
      budget_(budget) {
    if (filter_ != StringFilterEnum::regex) return;
    // The pattern keeps its letter case and ignores case by option: lowercasing it would turn
    // escapes such as \S, \W or \D into their opposites.
    const auto options = caseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                         : QRegularExpression::NoPatternOption;
    for (const auto& pattern : titleVariants(title, false))
        patterns_.emplace_back(withStepLimit(pattern), options);
}

bool AxeMenuTitleSearch::matchesByFilter(const QString& title) const {
    if (filter_ != StringFilterEnum::regex) return matchesAny(byFilter_, title);
    // A pattern that does not compile matches nothing, and neither does a title on which the
    // engine runs out of steps.
    for (const auto& pattern : patterns_)
        if (pattern.isValid() && pattern.match(title).hasMatch()) return true;
    return false;
}

std::optional<AXElement> AxeMenuTitleSearch::search(const AXElement& node) {
    if (!visited_.insert(node).second || !budget_.visit()) return std::nullopt;
    return search(node, menuElementTitle(node), 1);
}

std::optional<AXElement> AxeMenuTitleSearch::search(const AXElement& node, const QString& nodeTitle,
                                                    int level) {
    // Its own title is always compared by equality: that is how a top-level menu is found.
    if (matchesAny(ownTitle_, nodeTitle)) return node;
    // Its items would lie one level deeper.
    if (level >= maxMenuDepth) return std::nullopt;
    for (const auto& child : submenuChildren(node, budget_)) {
        if (!budget_.visit()) return std::nullopt;
        const QString childTitle = menuElementTitle(child);
        if (matchesByFilter(childTitle)) return child;
        if (!visited_.insert(child).second) continue;
        if (auto found = search(child, childTitle, level + 1)) return found;
    }
    return std::nullopt;
}
