#pragma once

#include <vector>

#include "Platform/Simulated/DesktopState.h"
#include "Platform/Simulated/JsonFields.h"

namespace Platform::Simulated {

// Reads an application's "faults"; element paths must name elements of that application.
std::vector<Fault> readFaults(const DesktopState& state, int app, const JsonPlace& place);

}  // namespace Platform::Simulated
