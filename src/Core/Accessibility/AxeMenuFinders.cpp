#include "Core/Accessibility/AxeMenuFinders.h"

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuTitles.h"
#include "Core/Entities/InteractionTargetLaunch.h"
#include "Core/Entities/MenuItemEntity.h"

namespace {

// The menu bar stays alive with its application only while the application wrapper does;
// the look-up holds the wrapper until the item found holds it in turn.
struct MenuBarOf {
    std::shared_ptr<AxeApp> app;
    std::shared_ptr<AxeMenuBar> menuBar;
};

MenuBarOf menuBarOf(const Platform::RunningApplicationRef& running) {
    auto app = AxeApp::make(running);
    auto menuBar = app->menuBar();
    return {std::move(app), std::move(menuBar)};
}

}  // namespace

MenuItemLookup findMenuItemByTitle(const Platform::RunningApplicationRef& app, const QString& title,
                                   bool caseInsensitive, StringFilterEnum filter) {
    const auto bar = menuBarOf(app);
    if (!bar.menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    return bar.menuBar->menuItemWithTitle(title, filter, caseInsensitive);
}

MenuItemLookup findMenuItemByPath(const Platform::RunningApplicationRef& app, const QString& path,
                                  bool caseInsensitive) {
    const auto bar = menuBarOf(app);
    if (!bar.menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    return bar.menuBar->menuItemAtPath(splitMenuPath(path), caseInsensitive);
}

MenuItemLookup findMenuItemBySegmentedPath(const Platform::RunningApplicationRef& app,
                                           const std::vector<std::optional<QString>>& segments,
                                           bool caseInsensitive) {
    const auto bar = menuBarOf(app);
    if (!bar.menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    QStringList present;
    for (const auto& segment : segments)
        if (segment) present.append(*segment);
    return bar.menuBar->menuItemAtPath(nonBlankSegments(present), caseInsensitive);
}

MenuItemLookup findMenuItemByReference(const MenuItemEntity& entity) {
    const auto running = runningApplicationForTarget(entity.app.id);
    if (!running) return std::unexpected(AxeError::appCouldNotBeActivated);
    const auto bar = menuBarOf(running);
    if (!bar.menuBar) return std::unexpected(AxeError::appHasNoMenuBar);
    const QStringList segments(entity.pathSegments.begin(), entity.pathSegments.end());
    return bar.menuBar->menuItemAtPath(segments, false);
}
