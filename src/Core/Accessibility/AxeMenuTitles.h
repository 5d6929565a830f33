#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "Core/Accessibility/AxeVisitBudget.h"
#include "Core/Services/TextComparison.h"
#include "Platform/Accessibility/Accessibility.h"

// The helpers the menu look-ups share. Every read is best effort: an unreadable title is the
// empty text, unreadable children are no children.

// Candidates a menu title is compared with: the text itself, then its twin with "..." and "…"
// swapped at the end; each trimmed, and lowercased when asked.
QStringList titleVariants(const QString& text, bool lowercase);

// One comparison per candidate; a lowercase look-up ignores case.
std::vector<TextComparison> titleComparisons(const QStringList& candidates, TextMatch match,
                                             bool lowercase);

// Whether the title, prepared with the look-up's case sensitivity, matches one of the
// comparisons. Nothing matches once the stop has come.
bool matchesAny(const std::vector<TextComparison>& comparisons, const ComparableText& title,
                const std::stop_token& stop);

// The element's "AXTitle", or the empty text.
QString menuElementTitle(const Platform::AXElement& element);

// The element's title prepared once for all the comparisons of a look-up; incomplete when the
// stop comes while it is prepared.
ComparableText comparableMenuTitle(const Platform::AXElement& element, bool lowercase,
                                   const std::stop_token& stop);

// The first element whose title equals one of the candidates (ignoring case when asked); the
// order of the elements decides. Each element compared counts against the budget.
std::optional<Platform::AXElement> findChildByTitle(
    const std::vector<Platform::AXElement>& elements, const QStringList& candidates, bool lowercase,
    AxeVisitBudget& budget);

// The items of the sub-menu that the element opens; empty when it opens none or the budget
// has ended. The sub-menu itself counts against the budget.
std::vector<Platform::AXElement> submenuChildren(const std::optional<Platform::AXElement>& element,
                                                 AxeVisitBudget& budget);

// The texts that are not blank, unchanged and in order.
QStringList nonBlankSegments(const QStringList& segments);

// The segments of a path written as one text: split at ">" or U+10018A (one or more, with any
// whitespace around them); empty pieces are dropped.
QStringList splitMenuPath(const QString& path);
