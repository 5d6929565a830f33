#pragma once

#include <QJsonObject>

#include "Platform/Simulated/DesktopState.h"

namespace Platform::Simulated {

// The state in the desktop file format; reading it back gives the same desktop.
QJsonObject writeDesktop(const DesktopState& state, const QString& applicationsRootText);

}  // namespace Platform::Simulated
