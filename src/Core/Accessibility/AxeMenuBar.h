#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <memory>
#include <optional>

#include "Core/Accessibility/AxeError.h"
#include "Core/Accessibility/AxeHelpersProtocol.h"
#include "Core/Accessibility/AxeVisitBudget.h"
#include "Core/Parameters/StringFilterEnum.h"

class AxeApp;
class AxeMenuItem;

using MenuItemLookup = std::expected<std::shared_ptr<AxeMenuItem>, AxeError>;

// Accessibility wrapper of an application's menu bar, made by AxeApp::menuBar(). It holds its
// application, so the items it finds keep the application alive. Nothing is cached; every
// look-up reads the live tree.
class AxeMenuBar : public AxeHelpersProtocol {
    struct Private {
        explicit Private() = default;
    };
    // The application remakes its menu bar from the element it has already checked.
    friend class AxeApp;

public:
    // Nothing unless the element's "AXRole" reads "AXMenuBar".
    static std::shared_ptr<AxeMenuBar> make(std::shared_ptr<AxeApp> app,
                                            const Platform::AXElement& element);
    AxeMenuBar(Private, std::shared_ptr<AxeApp> app, const Platform::AXElement& element);
    AxeMenuBar(const AxeMenuBar&) = delete;
    AxeMenuBar& operator=(const AxeMenuBar&) = delete;

    const std::shared_ptr<AxeApp>& app() const { return app_; }
    const Platform::AXElement& element() const override { return element_; }

    // The walks count the elements they read, the found item's path included, against the
    // budget; when it ends first, nothing is found.

    // Walks the menus by title, one segment per level, from the top-level menu down. Each
    // segment is compared by equality with its titleVariants; more than maxMenuDepth segments
    // find nothing.
    virtual MenuItemLookup menuItemAtPath(const QStringList& segments, bool caseInsensitive,
                                          AxeVisitBudget& budget) const;
    // The first item in menu-bar order, depth first and at most maxMenuDepth levels down, whose
    // title matches by the filter (a menu also matches by equality with its own title).
    virtual MenuItemLookup menuItemWithTitle(const QString& title, StringFilterEnum filter,
                                             bool caseInsensitive, AxeVisitBudget& budget) const;
    // The title search below one element.
    virtual std::optional<Platform::AXElement> searchMenu(const Platform::AXElement& node,
                                                          const QString& title,
                                                          StringFilterEnum filter,
                                                          bool caseInsensitive,
                                                          AxeVisitBudget& budget) const;

private:
    MenuItemLookup itemFor(const Platform::AXElement& element, AxeVisitBudget& budget) const;

    std::shared_ptr<AxeApp> app_;
    Platform::AXElement element_;
};
