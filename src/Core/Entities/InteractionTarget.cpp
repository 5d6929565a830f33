/*
 * Builds a target from a running application only when its bundle identifier and localized name
 * are both present and not blank; the untrimmed values are kept.
 */
#include "Core/Entities/InteractionTarget.h"

std::optional<InteractionTarget> InteractionTarget::fromRunningApplication(
    const Platform::RunningApplication& application) {
    const auto id = application.bundleIdentifier();
    const auto name = application.localizedName();
    if (!id || !name || id->trimmed().isEmpty() || name->trimmed().isEmpty()) return std::nullopt;
    return InteractionTarget{*id, *name};
}
