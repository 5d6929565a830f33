/*
 * Turns a running application with a title or path, or a saved menu item entity, into a menu item
 * lookup. Each entry point builds the app's menu bar afresh, fails with appHasNoMenuBar when there
 * is none, and hands the walk to AxeMenuBar with a new AxeVisitBudget carrying the caller's stop
 * token.
 */
#include "Core/Accessibility/AxeMenuFinders.h"

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuTitles.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/MenuItemEntity.h"

namespace {

std::shared_ptr<AxeMenuBar> menuBarOf(const Platform::RunningApplicationRef& running) {
    return AxeApp::make(running)->menuBar();
}

// Shared label of the budgets of the three path walks.
const QString pathWalk = QStringLiteral("menu path walk");

}  // namespace

MenuItemLookup findMenuItemByTitle(const Platform::RunningApplicationRef& app, const QString& title,
                                   bool caseInsensitive, StringFilterEnum filter,
                                   std::stop_token stop) {
    const auto menuBar = menuBarOf(app);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    AxeVisitBudget budget(QStringLiteral("menu title search"), std::move(stop));
    return menuBar->menuItemWithTitle(title, filter, caseInsensitive, budget);
}

MenuItemLookup findMenuItemByPath(const Platform::RunningApplicationRef& app, const QString& path,
                                  bool caseInsensitive, std::stop_token stop) {
    const auto menuBar = menuBarOf(app);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    AxeVisitBudget budget(pathWalk, std::move(stop));
    // For example "File > Open Recent" splits into ["File", "Open Recent"] before the walk.
    return menuBar->menuItemAtPath(splitMenuPath(path), caseInsensitive, budget);
}

MenuItemLookup findMenuItemBySegmentedPath(const Platform::RunningApplicationRef& app,
                                           const std::vector<std::optional<QString>>& segments,
                                           bool caseInsensitive, std::stop_token stop) {
    const auto menuBar = menuBarOf(app);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    // Absent segments are skipped here and blank ones by nonBlankSegments, so ["Edit", nothing, "
    // ", "Copy"] walks ["Edit", "Copy"].
    QStringList present;
    for (const auto& segment : segments)
        if (segment) present.append(*segment);
    AxeVisitBudget budget(pathWalk, std::move(stop));
    return menuBar->menuItemAtPath(nonBlankSegments(present), caseInsensitive, budget);
}

MenuItemLookup findMenuItemByReference(const MenuItemEntity& entity, std::stop_token stop) {
    // The snapshot names its app by id; with no running app the look-up fails before any menu is
    // read.
    const auto running = runningApplicationForTarget(entity.app.id);
    if (!running) return std::unexpected(AxeError::appCouldNotBeActivated);
    const auto menuBar = menuBarOf(running);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    const QStringList segments(entity.pathSegments.begin(), entity.pathSegments.end());
    AxeVisitBudget budget(pathWalk, std::move(stop));
    return menuBar->menuItemAtPath(segments, false, budget);
}
