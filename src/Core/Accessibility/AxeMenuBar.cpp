/*
 * Reads an application's menu bar from the live accessibility tree and wraps found elements as
 * AxeMenuItem. menuItemAtPath walks one title per level with findChildByTitle and submenuChildren,
 * while menuItemWithTitle and searchMenu hand the walk to an AxeMenuTitleSearch. Every look-up
 * spends the caller's budget, including the walk up that itemFor triggers, and reports every miss
 * as menuItemNotFound.
 */
#include "Core/Accessibility/AxeMenuBar.h"

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeMenuItem.h"
#include "Core/Accessibility/AxeMenuTitleSearch.h"
#include "Core/Accessibility/AxeMenuTitles.h"

using Platform::AXElement;

std::shared_ptr<AxeMenuBar> AxeMenuBar::make(std::shared_ptr<AxeApp> app,
                                             const AXElement& element) {
    // A missing role reads as empty text, so an unreadable element is rejected like any other
    // role.
    if (copyStringAttribute(element, QStringLiteral("AXRole")).value_or(QString()) !=
        QStringLiteral("AXMenuBar"))
        return nullptr;
    return std::make_shared<AxeMenuBar>(Private{}, std::move(app), element);
}

AxeMenuBar::AxeMenuBar(Private, std::shared_ptr<AxeApp> app, const AXElement& element)
    : app_(std::move(app)), element_(element) {}

MenuItemLookup AxeMenuBar::itemFor(const AXElement& element, AxeVisitBudget& budget) const {
    auto item = AxeMenuItem::make(app_, element, budget);
    // make gives nothing for a non-menu role or when the budget ends during the walk up; both read
    // as not found.
    if (!item) return std::unexpected(AxeError::menuItemNotFound);
    return item;
}

MenuItemLookup AxeMenuBar::menuItemAtPath(const QStringList& segments, bool caseInsensitive,
                                          AxeVisitBudget& budget) const {
    const auto menus = copyElementArrayAttribute(element_, QStringLiteral("AXChildren"))
                           .value_or(std::vector<AXElement>());
    // Nothing deeper than the title search reaches, so that the item's path is whole.
    if (menus.empty() || segments.isEmpty() || segments.size() > maxMenuDepth)
        return std::unexpected(AxeError::menuItemNotFound);
    auto current = findChildByTitle(menus, titleVariants(segments.front(), caseInsensitive),
                                    caseInsensitive, budget);
    // Once a segment misses, current stays empty and the loop stops. For ["File", "Open Recent"]
    // the first call picks the "File" item, the second an item of its sub-menu.
    for (qsizetype i = 1; current && i < segments.size(); ++i)
        current =
            findChildByTitle(submenuChildren(current, budget),
                             titleVariants(segments[i], caseInsensitive), caseInsensitive, budget);
    if (!current) return std::unexpected(AxeError::menuItemNotFound);
    return itemFor(*current, budget);
}

MenuItemLookup AxeMenuBar::menuItemWithTitle(const QString& title, StringFilterEnum filter,
                                             bool caseInsensitive, AxeVisitBudget& budget) const {
    const auto menus = copyElementArrayAttribute(element_, QStringLiteral("AXChildren"))
                           .value_or(std::vector<AXElement>());
    if (menus.empty() || title.trimmed().isEmpty())
        return std::unexpected(AxeError::menuItemNotFound);
    // One search for all menus, so its visited set keeps an element reachable from two menus from
    // being searched twice.
    AxeMenuTitleSearch search(title, filter, caseInsensitive, budget);
    for (const auto& menu : menus)
        if (auto found = search.search(menu)) return itemFor(*found, budget);
    return std::unexpected(AxeError::menuItemNotFound);
}

std::optional<AXElement> AxeMenuBar::searchMenu(const AXElement& node, const QString& title,
                                                StringFilterEnum filter, bool caseInsensitive,
                                                AxeVisitBudget& budget) const {
    return AxeMenuTitleSearch(title, filter, caseInsensitive, budget).search(node);
}
