#pragma once

#include <QString>
#include <expected>

#include "Platform/Simulated/DesktopState.h"

namespace Platform::Simulated {

// Makes the applications root and, for every application with a bundlePath, a bundle folder
// with Contents/Info.plist holding its bundle identifier, unless the folder already exists with
// an Info.plist that reads as a property list (a desktop may place folders there by hand); a
// missing, empty or unreadable one is written again. Each Info.plist is written whole or not at
// all. All or nothing: when one fails, the folders made so far are removed again, and the error
// names the folder that failed.
std::expected<void, QString> createBundleFolders(const DesktopState& state);

// An XML property list with the application's identifier, name and package type, written by
// the library that reads bundles, so the scan reads back exactly these texts (none may hold
// U+0000, which the library cannot write).
QByteArray infoPlistFor(const App& app);

}  // namespace Platform::Simulated
