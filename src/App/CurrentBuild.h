#pragma once

#include <QString>

namespace Wexo::App {

// The kind of build; its printed name is the crash reports' environment.
enum class CurrentBuild { Preview, Development, Beta, Production };

// This build's kind.
inline constexpr CurrentBuild currentBuild = CurrentBuild::Beta;

// The case's name as written: "Preview", "Development", "Beta" or "Production".
inline QString printedName(CurrentBuild build) {
    switch (build) {
        case CurrentBuild::Preview:
            return QStringLiteral("Preview");
        case CurrentBuild::Development:
            return QStringLiteral("Development");
        case CurrentBuild::Beta:
            return QStringLiteral("Beta");
        case CurrentBuild::Production:
            return QStringLiteral("Production");
    }
    return {};
}

}  // namespace Wexo::App
