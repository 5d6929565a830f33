#include "Core/Accessibility/AxeMenuFinders.h"

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuTitles.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/MenuItemEntity.h"

namespace {

std::shared_ptr<AxeMenuBar> menuBarOf(const Platform::RunningApplicationRef& running) {
    return AxeApp::make(running)->menuBar();
}

}  // namespace

MenuItemLookup findMenuItemByTitle(const Platform::RunningApplicationRef& app, const QString& title,
                                   bool caseInsensitive, StringFilterEnum filter) {
    const auto menuBar = menuBarOf(app);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    return menuBar->menuItemWithTitle(title, filter, caseInsensitive);
}

MenuItemLookup findMenuItemByPath(const Platform::RunningApplicationRef& app, const QString& path,
                                  bool caseInsensitive) {
    const auto menuBar = menuBarOf(app);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    return menuBar->menuItemAtPath(splitMenuPath(path), caseInsensitive);
}

MenuItemLookup findMenuItemBySegmentedPath(const Platform::RunningApplicationRef& app,
                                           const std::vector<std::optional<QString>>& segments,
                                           bool caseInsensitive) {
    const auto menuBar = menuBarOf(app);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    QStringList present;
    for (const auto& segment : segments)
        if (segment) present.append(*segment);
    return menuBar->menuItemAtPath(nonBlankSegments(present), caseInsensitive);
}

MenuItemLookup findMenuItemByReference(const MenuItemEntity& entity) {
    const auto running = runningApplicationForTarget(entity.app.id);
    if (!running) return std::unexpected(AxeError::appCouldNotBeActivated);
    const auto menuBar = menuBarOf(running);
    if (!menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    const QStringList segments(entity.pathSegments.begin(), entity.pathSegments.end());
    return menuBar->menuItemAtPath(segments, false);
}
