#include "Actions/ActionRegistry.h"

#include "Actions/Windows/FilterListOfWindows.h"
#include "Actions/Windows/FocusWindow.h"
#include "Actions/Windows/GetApp.h"
#include "Actions/Windows/GetWindows.h"
#include "Actions/Windows/IsThisWindow.h"
#include "Actions/Windows/MaximizeWindows.h"
#include "Actions/Windows/MinimizeWindows.h"
#include "Actions/Windows/MoveResizeWindow.h"

const Platform::IntentCatalog& ActionRegistry::catalog() {
    static const Platform::IntentCatalog catalog{{
        &WexoTvk_GetAppReference::definition(),
        &WexoTvk_ListWindows::definition(),
        &WexoTvk_FilterWindowsList::definition(),
        &WexoTvk_TestWindowForX::definition(),
        &WexoTvk_FocusWindow::definition(),
        &WexoTvk_MinimizeWindows::definition(),
        &WexoTvk_MaximizeWindows::definition(),
        &WexoTvk_MoveResizeWindow::definition(),
    }};
    return catalog;
}
