#pragma once

#include "Core/Services/WexoApp.h"
#include "Platform/Intents/TypeName.h"
#include "Platform/Log/Logger.h"

// A new logger whose subsystem is the main bundle's identifier and whose category is the
// bare name of T (for example "AxeWindow").
template <class T>
Platform::Logger makeLogger() {
    return Platform::Logger(Wexo::App::bundleIdentifier(), Platform::typeNameOf<T>());
}
