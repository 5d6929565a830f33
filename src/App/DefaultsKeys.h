#pragma once

#include <QString>

#include "Core/Services/UserDefaultsManager.h"
#include "Platform/Defaults/DefaultsKey.h"

// The application shell's keys in the standard suite (actionsCallCount lives beside the
// counter, in Core/Services/UserDefaultsManager.h).
namespace Wexo::Keys {

// True once the onboarding's permission test has succeeded.
inline const Platform::DefaultsKey<bool> isAssistiveAccessGranted{"3d44bdf0", false};
// The version text of the last launch, for the crash reporter's first-launch message.
inline const Platform::DefaultsKey<QString> lastLaunchedVersion{"fbaecd60", QString()};
// The tag of the release notes last marked as read.
inline const Platform::DefaultsKey<QString> seenWhatsNewWithChecksum{"91a11194", QString()};

}  // namespace Wexo::Keys
