#pragma once

#include <map>

#include "Platform/Simulated/DesktopState.h"
#include "Platform/Simulated/JsonFields.h"

// Reading the accessibility tree of one application from a desktop file.
namespace Platform::Simulated {

// Window numbers given so far, with the place that gave each, to refuse duplicates.
using WindowNumberPlaces = std::map<std::uint32_t, QString>;

// Adds one window of an application (without a number when none is given: 0).
void readWindow(DesktopState& state, int app, const JsonPlace& place, WindowNumberPlaces& numbers);

// Adds the application's menu bar.
void readMenuBar(DesktopState& state, int app, const JsonPlace& place);

inline const QStringList& pressEffects() {
    static const QStringList effects{"none", "closeWindow", "minimizeWindow", "zoomWindow",
                                     "newWindow"};
    return effects;
}

}  // namespace Platform::Simulated
