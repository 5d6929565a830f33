#pragma once

#include <QString>
#include <vector>

#include "Core/Entities/InteractionTarget.h"

// The applications installed under "<root>/Applications" and "<root>/System/Applications":
// every real folder ending in ".app" found recursively (hidden entries, symbolic links and the
// insides of bundles are skipped), named after its folder without the extension and sorted by
// that name. A bundle without a readable bundle identifier is reported on standard output
// ("Failed to get info dictionary for " and the folder's name) and left out.
std::vector<InteractionTarget> scanInstalledApplications(const QString& root);
