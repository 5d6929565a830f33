#pragma once

#include "Platform/Intents/AppEnum.h"

// Window geometry in percent of the main screen's usable area, or in points ("pixels").
enum class SizeUnit { percent, pixels };
const Platform::AppEnumDefinition<SizeUnit>& appEnumDefinition(Platform::TypeTag<SizeUnit>);
