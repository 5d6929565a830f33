/*
 * Helpers the menu look-ups share: candidate texts, prepared comparisons, title and sub-menu
 * reads, and path splitting. titleVariants feeds titleComparisons, which matchesAny tests against
 * a title prepared once by comparableMenuTitle; findChildByTitle and submenuChildren charge the
 * budget before reading further.
 */
#include "Core/Accessibility/AxeMenuTitles.h"

#include <algorithm>

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Services/TextComparison.h"

using Platform::AXElement;

namespace {

const QString kDots = QStringLiteral("...");
const QString kEllipsis = QString(QChar(0x2026));

}  // namespace

QStringList titleVariants(const QString& text, bool lowercase) {
    QStringList variants{text};
    // Tested on the untrimmed text: dots followed by a blank give no twin.
    if (textMatches(text, TextMatch::endsWith, kDots, Qt::CaseSensitive))
        variants.append(text.first(text.size() - kDots.size()) + kEllipsis);
    else if (textMatches(text, TextMatch::endsWith, kEllipsis, Qt::CaseSensitive))
        variants.append(text.first(text.size() - kEllipsis.size()) + kDots);
    // Trimming comes after the twin is made, so both variants lose the same blanks.
    for (auto& variant : variants) {
        variant = variant.trimmed();
        if (lowercase) variant = variant.toLower();
    }
    return variants;
}

QString menuElementTitle(const AXElement& element) {
    return copyStringAttribute(element, QStringLiteral("AXTitle")).value_or(QString());
}

ComparableText comparableMenuTitle(const AXElement& element, bool lowercase,
                                   const std::stop_token& stop) {
    return ComparableText(menuElementTitle(element),
                          lowercase ? Qt::CaseInsensitive : Qt::CaseSensitive, stop);
}

std::vector<TextComparison> titleComparisons(const QStringList& candidates, TextMatch match,
                                             bool lowercase) {
    std::vector<TextComparison> comparisons;
    // Candidates already lowercased pair with a case-insensitive comparison, so case is ignored on
    // both sides.
    for (const auto& candidate : candidates)
        comparisons.emplace_back(candidate, match,
                                 lowercase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return comparisons;
}

bool matchesAny(const std::vector<TextComparison>& comparisons, const ComparableText& title,
                const std::stop_token& stop) {
    // Stops at the first comparison that matches; an empty list matches nothing.
    return std::ranges::any_of(comparisons, [&](const auto& c) { return c.matches(title, stop); });
}

std::optional<AXElement> findChildByTitle(const std::vector<AXElement>& elements,
                                          const QStringList& candidates, bool lowercase,
                                          AxeVisitBudget& budget) {
    const auto comparisons = titleComparisons(candidates, TextMatch::equals, lowercase);
    for (const auto& element : elements) {
        // Each element is charged before its title is read; when the budget ends the result is the
        // same as no match.
        if (!budget.visit()) return std::nullopt;
        if (matchesAny(comparisons, comparableMenuTitle(element, lowercase, budget.stop()),
                       budget.stop()))
            return element;
    }
    return std::nullopt;
}

std::vector<AXElement> submenuChildren(const std::optional<AXElement>& element,
                                       AxeVisitBudget& budget) {
    if (!element) return {};
    // The test of isSubMenuElement, children first: most menu items have none, and then their
    // role need not be read.
    const auto children = copyElementArrayAttribute(*element, QStringLiteral("AXChildren"))
                              .value_or(std::vector<AXElement>());
    // Exactly one child, the sub-menu itself; zero or several means the element opens no menu.
    if (children.size() != 1) return {};
    const auto role = copyStringAttribute(*element, QStringLiteral("AXRole")).value_or(QString());
    if (role != QStringLiteral("AXMenuBarItem") && role != QStringLiteral("AXMenuItem")) return {};
    // The sub-menu counts once; its items are returned without being charged.
    if (!budget.visit()) return {};
    return copyElementArrayAttribute(children.front(), QStringLiteral("AXChildren"))
        .value_or(std::vector<AXElement>());
}

QStringList nonBlankSegments(const QStringList& segments) {
    QStringList kept;
    for (const auto& segment : segments)
        if (!segment.trimmed().isEmpty()) kept.append(segment);
    return kept;
}

QStringList splitMenuPath(const QString& path) {
    // Unicode properties, so that \s takes any blank, a no-break space included.
    static const QRegularExpression separator(QStringLiteral("\\s*(?:>|\\x{10018A})+\\s*"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // Trimming first and skipping empty parts drop separators at the ends: " > File >> Open "
    // gives ["File", "Open"].
    return path.trimmed().split(separator, Qt::SkipEmptyParts);
}
