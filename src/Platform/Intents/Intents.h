#pragma once

// Everything an action, an entity or an enumeration declares itself with.
#include "Platform/Intents/AppEntity.h"
#include "Platform/Intents/AppEnum.h"
#include "Platform/Intents/IntentDefinition.h"
#include "Platform/Intents/IntentErrors.h"
#include "Platform/Intents/IntentValue.h"
#include "Platform/Intents/IntentValueTraits.h"
#include "Platform/Intents/OptionsProvider.h"
#include "Platform/Intents/Parameter.h"
#include "Platform/Intents/ParameterSummary.h"
#include "Platform/Intents/UserFacingError.h"
