/*
 * Implements the two non-template menu helpers: reading an item's enabled state and selecting it
 * by pick, then press.
 */
#include "Actions/Menus/MenuActionSupport.h"

#include "Core/Accessibility/AxeAttributes.h"
#include "Core/Accessibility/AxeMenuItem.h"

bool isMenuItemEnabled(const AxeMenuItem& item) {
    return copyBoolAttribute(item.element(), QStringLiteral("AXEnabled")).value_or(false);
}

void selectMenuItem(const AxeMenuItem& item) {
    if (item.isSubMenu()) Platform::axPerformAction(item.element(), QStringLiteral("AXPick"));
    Platform::axPerformAction(item.element(), QStringLiteral("AXPress"));
}
