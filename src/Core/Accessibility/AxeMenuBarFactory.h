#pragma once

#include <memory>

#include "Platform/Accessibility/Accessibility.h"

class AxeApp;
class AxeMenuBar;

// Makes the menu-bar wrapper of an application from its "AXMenuBar" element; nothing when the
// element is not a menu bar. AxeApp keeps the result, so the menu bar should hold its app
// without owning it (app.weak_from_this()) or the two keep each other alive.
std::shared_ptr<AxeMenuBar> makeAxeMenuBar(AxeApp& app, const Platform::AXElement& element);
