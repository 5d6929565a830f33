#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "Core/Entities/InteractionTargetEntity.h"
#include "Platform/Intents/AppEntity.h"

class AxeMenuItem;

// A static snapshot of one menu item of another application, handed to Shortcuts and back.
// What ties it to the live item is its application and the titles along its menu path.
struct MenuItemEntity {
    Platform::TransientID id;
    // The titles joined as AxeMenuItem joins them; "unknown" when the item had no path.
    QString path;
    // The titles from the top-level menu down to the item itself.
    std::vector<QString> pathSegments;
    InteractionTarget app;

    // The snapshot of an item; nothing when the item's application yields no target.
    static std::optional<MenuItemEntity> fromMenuItem(const AxeMenuItem& item);

    // The live item again: the item's running application (never launched here), its menu bar
    // and a case-sensitive walk of pathSegments, which ends when the stop is requested. Nothing
    // when any of them fails.
    std::shared_ptr<AxeMenuItem> axeMenuItem(std::stop_token stop) const;

    // The application's name, ": ", the path.
    QString displayTitle() const;
};

// The entity as Shortcuts sees it: "Menu Item (Trevalk, static snapshot)", transient, with the
// properties "Menu Path", "Menu Path Segments" and "App", shown as "<app>: <path>".
const Platform::EntityDefinition<MenuItemEntity>& appEntityDefinition(
    Platform::TypeTag<MenuItemEntity>);
