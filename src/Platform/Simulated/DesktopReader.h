#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

#include "Platform/Simulated/DesktopState.h"

namespace Platform::Simulated {

// Reads a desktop file into a fresh state. A refusal names the source, the place in the file
// ("applications[0].windows[1].number") and the problem; nothing of a refused file is kept.
// A relative applicationsRoot is taken from baseFolder.
std::expected<DesktopState, QString> readDesktop(const QByteArray& text, const QString& sourceName,
                                                 const QString& baseFolder);

}  // namespace Platform::Simulated
