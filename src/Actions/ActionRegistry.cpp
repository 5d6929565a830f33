/*
 * Builds the single list of action definitions that the host and the help, describe and look-up
 * paths read, in the order written below. The list is made once, on the first call to catalog(),
 * and each entry points at the definition that action's own definition() returns.
 */
#include "Actions/ActionRegistry.h"

#include "Actions/Keyboard/SimulateNamedKeyPress.h"
#include "Actions/Keyboard/SimulateTyping.h"
#include "Actions/Menus/ClickButton.h"
#include "Actions/Menus/GetMenuItem.h"
#include "Actions/Menus/IsMenuItemEnabled.h"
#include "Actions/Menus/SelectMenuItem.h"
#include "Actions/Menus/SelectMenuItemEitherOr.h"
#include "Actions/Windows/FilterListOfWindows.h"
#include "Actions/Windows/FocusWindow.h"
#include "Actions/Windows/GetApp.h"
#include "Actions/Windows/GetWindows.h"
#include "Actions/Windows/IsThisWindow.h"
#include "Actions/Windows/MaximizeWindows.h"
#include "Actions/Windows/MinimizeWindows.h"
#include "Actions/Windows/MoveResizeWindow.h"

const Platform::IntentCatalog& ActionRegistry::catalog() {
    // A function-local static, so the list is built only once, and C++ makes that first build safe
    // when several threads call at once. The pointers come from the references each definition()
    // returns. Simulate Specific Key's definition is itself a static that lives as long as the
    // program.
    static const Platform::IntentCatalog catalog{{
        &WexoTvk_GetAppReference::definition(),
        &WexoTvk_ListWindows::definition(),
        &WexoTvk_FilterWindowsList::definition(),
        &WexoTvk_TestWindowForX::definition(),
        &WexoTvk_FocusWindow::definition(),
        &WexoTvk_MinimizeWindows::definition(),
        &WexoTvk_MaximizeWindows::definition(),
        &WexoTvk_MoveResizeWindow::definition(),
        &WexoTvk_SelectMenuItem::definition(),
        &WexoTvk_GetMenuItemReference::definition(),
        &WexoTvk_TestMenuItemForX::definition(),
        &WexoTvk_SelectMenuItemEitherOr::definition(),
        &WexoTvk_ClickButton::definition(),
        &WexoTvk_SimulateTyping::definition(),
        &WexoTvk_SimulateNamedKeyPress::definition(),
    }};
    return catalog;
}
