#include "Core/Accessibility/AxeMenuItem.h"

#include <set>

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeMenuTitles.h"

using Platform::AXElement;

std::shared_ptr<AxeMenuItem> AxeMenuItem::make(std::shared_ptr<AxeApp> app,
                                               const AXElement& element, AxeVisitBudget& budget) {
    // isMenuElement and isSubMenuElement, on one read of the role.
    const auto role = copyStringAttribute(element, QStringLiteral("AXRole")).value_or(QString());
    const bool opensMenu =
        role == QStringLiteral("AXMenuBarItem") || role == QStringLiteral("AXMenuItem");
    if (!opensMenu && role != QStringLiteral("AXMenu")) return nullptr;
    auto segments = menuPathSegments(element, budget);
    if (!segments) return nullptr;
    auto item = std::make_shared<AxeMenuItem>(Private{}, std::move(app), element);
    item->isSubMenu_ = opensMenu && copyElementArrayAttribute(element, QStringLiteral("AXChildren"))
                                            .value_or(std::vector<AXElement>())
                                            .size() == 1;
    item->pathSegments_ = std::move(*segments);
    item->path_ = item->pathSegments_.join(QStringLiteral(" > "));
    return item;
}

AxeMenuItem::AxeMenuItem(Private, std::shared_ptr<AxeApp> app, const AXElement& element)
    : app_(std::move(app)), element_(element) {}

std::optional<QStringList> menuPathSegments(const AXElement& element, AxeVisitBudget& budget) {
    QStringList segments{menuElementTitle(element)};
    // The parents belong to another application, which may hand out a loop or an endless chain.
    std::set<AXElement> visited{element};
    // Levels are counted as the searches count them: the element is one, and so is each menu
    // item or menu-bar item above it; the menus between them are not.
    int levels = 1;
    auto parent = copyAttributeValue<Platform::AXValue>(element, QStringLiteral("AXParent"));
    while (parent) {
        const auto* next = std::get_if<AXElement>(&*parent);
        if (!next || !visited.insert(*next).second) break;
        if (!budget.visit()) return std::nullopt;
        const auto role = copyStringAttribute(*next, QStringLiteral("AXRole")).value_or(QString());
        const bool isItem =
            role == QStringLiteral("AXMenuBarItem") || role == QStringLiteral("AXMenuItem");
        if (!isItem && role != QStringLiteral("AXMenu")) break;
        if (isItem && ++levels > maxMenuDepth) break;
        const auto title = menuElementTitle(*next);
        if (!title.trimmed().isEmpty()) segments.prepend(title);
        parent = copyAttributeValue<Platform::AXValue>(*next, QStringLiteral("AXParent"));
    }
    return segments;
}
