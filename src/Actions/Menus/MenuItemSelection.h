#pragma once

#include <QString>

#include "Platform/Intents/AppEnum.h"

// How the menu actions look an item up. Select Menu Item also takes a reference returned by
// another menu action; Get Menu Item and Select Menu Item Either/Or do not.
enum class MenuItemFullSelection { title, path, segmentedPath, reference };
const Platform::AppEnumDefinition<MenuItemFullSelection>& appEnumDefinition(
    Platform::TypeTag<MenuItemFullSelection>);

enum class MenuItemBasicsSelection { title, path, segmentedPath };
const Platform::AppEnumDefinition<MenuItemBasicsSelection>& appEnumDefinition(
    Platform::TypeTag<MenuItemBasicsSelection>);

// The help text of the lookup-mode parameter; withReference adds the line on references.
QString menuItemSelectionHelp(bool withReference);
