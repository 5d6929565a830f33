#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "Platform/Simulated/DesktopState.h"

// Element paths name elements in faults, the journal and tests:
//   app:<bundle identifier or pid>          window:<number>
//   window:<number>/button:<title>          window:<number>/text:<index>
//   window:<number>/element:<index>         window:<number>/zoomButton
//   menubar:<bundle identifier or pid>      menu:<bundle identifier or pid>:<title>/<title>/...
// Within one application's faults, "app", "menubar" and "menu:<title>/..." name its own.
namespace Platform::Simulated {

QString pathOf(const DesktopState& state, NodeId id);

// The element a path names; 0 when none. ownApp is the application that relative paths mean.
NodeId resolvePath(const DesktopState& state, const QString& path,
                   std::optional<int> ownApp = std::nullopt);

// Every element inside a window, depth first, each before its children (zoom button excluded).
std::vector<NodeId> windowDescendants(const DesktopState& state, NodeId window);

// The items of the menu that a menu-bar item or menu item opens (empty when it opens none).
std::vector<NodeId> submenuItems(const DesktopState& state, NodeId item);

}  // namespace Platform::Simulated
