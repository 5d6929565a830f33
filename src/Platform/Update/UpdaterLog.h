#pragma once

#include "Platform/Bundle/Bundle.h"
#include "Platform/Log/Logger.h"

namespace Platform {

// The update layer's logger: subsystem = the main bundle's identifier, category "Updater".
inline Logger updaterLog() {
    return Logger(Bundle::main().bundleIdentifier().value_or(QStringLiteral("com.wexo.trevalk")),
                  QStringLiteral("Updater"));
}

}  // namespace Platform
