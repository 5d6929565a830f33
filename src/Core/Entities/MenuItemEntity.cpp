/*
 * Captures a menu item of another application as a Shortcuts entity, resolves such a snapshot back
 * to a live menu item, and describes the entity type to the intents platform.
 */
#include "Core/Entities/MenuItemEntity.h"

#include "Core/Accessibility/AxeApp.h"
#include "Core/Accessibility/AxeMenuFinders.h"
#include "Core/Accessibility/AxeMenuItem.h"

std::optional<MenuItemEntity> MenuItemEntity::fromMenuItem(const AxeMenuItem& item) {
    // An item without an application, or whose running application yields no target, gives no
    // snapshot, so every snapshot carries a usable app.
    if (!item.app()) return std::nullopt;
    auto target = InteractionTarget::fromRunningApplication(*item.app()->app());
    if (!target) return std::nullopt;
    MenuItemEntity entity;
    entity.app = std::move(*target);
    entity.path = item.path().value_or(QStringLiteral("unknown"));
    // The segments are copied, so the snapshot does not depend on the item after this returns.
    entity.pathSegments.assign(item.pathSegments().begin(), item.pathSegments().end());
    return entity;
}

std::shared_ptr<AxeMenuItem> MenuItemEntity::axeMenuItem(std::stop_token stop) const {
    // A failed look-up is turned into a null pointer rather than an empty optional.
    return findMenuItemByReference(*this, std::move(stop)).value_or(nullptr);
}

QString MenuItemEntity::displayTitle() const {
    return app.name + QStringLiteral(": ") + path;
}

const Platform::EntityDefinition<MenuItemEntity>& appEntityDefinition(
    Platform::TypeTag<MenuItemEntity>) {
    using Platform::property;
    // Built on the first call and returned by reference to every later caller.
    static const Platform::EntityDefinition<MenuItemEntity> definition{
        "Menu Item (Trevalk, static snapshot)",
        &MenuItemEntity::id,
        {
            property(&MenuItemEntity::path, "path", "Menu Path"),
            property(&MenuItemEntity::pathSegments, "pathSegments", "Menu Path Segments"),
            property(&MenuItemEntity::app, "app", "App"),
        },
        [](const MenuItemEntity& entity) {
            return Platform::DisplayRepresentation(entity.displayTitle());
        }};
    return definition;
}
