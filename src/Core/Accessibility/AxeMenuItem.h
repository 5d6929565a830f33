#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "Core/Accessibility/AxeHelpersProtocol.h"
#include "Core/Accessibility/AxeVisitBudget.h"

class AxeApp;

// Accessibility wrapper of a menu, menu-bar item or menu item, with its path of titles from
// the top-level menu down, computed when it is made. A reference type made with make().
class AxeMenuItem : public AxeHelpersProtocol {
    struct Private {
        explicit Private() = default;
    };

public:
    // Nothing unless the element's role is "AXMenu", "AXMenuBarItem" or "AXMenuItem", or when
    // the budget ends before the walk up to the menu bar does.
    static std::shared_ptr<AxeMenuItem> make(std::shared_ptr<AxeApp> app,
                                             const Platform::AXElement& element,
                                             AxeVisitBudget& budget);
    AxeMenuItem(Private, std::shared_ptr<AxeApp> app, const Platform::AXElement& element);
    AxeMenuItem(const AxeMenuItem&) = delete;
    AxeMenuItem& operator=(const AxeMenuItem&) = delete;

    const std::shared_ptr<AxeApp>& app() const { return app_; }
    const Platform::AXElement& element() const override { return element_; }
    // pathSegments joined by " > ".
    const std::optional<QString>& path() const { return path_; }
    const QStringList& pathSegments() const { return pathSegments_; }
    // Whether the element opens a sub-menu.
    bool isSubMenu() const { return isSubMenu_; }

private:
    std::shared_ptr<AxeApp> app_;
    Platform::AXElement element_;
    std::optional<QString> path_;
    QStringList pathSegments_;
    bool isSubMenu_ = false;
};

// The titles from the top-level menu down to the element: its own title, preceded by the
// non-blank titles of its menu ancestors (the menu bar ends the walk). A cycle of "AXParent"
// ends it too, and so does an ancestor more than maxMenuDepth levels up. Nothing when the
// budget ends first.
std::optional<QStringList> menuPathSegments(const Platform::AXElement& element,
                                            AxeVisitBudget& budget);

// How many menu levels the walks go down and up: the top-level menu in the menu bar is level 1,
// an item of its menu level 2, and so on (the menus between them are no level of their own).
// The title search and the path walk find nothing deeper, and the walk up builds the whole path
// of anything they find. Deeper than any real menu.
inline constexpr int maxMenuDepth = 64;
