#pragma once

#include <string_view>

#include "Core/Services/WexoApp.h"
#include "Platform/Log/Logger.h"

namespace Detail {

// The bare name of a type as the compiler prints it, without namespaces or template arguments.
template <class T>
constexpr std::string_view bareTypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    name.remove_prefix(name.find("T = ") + 4);
    name = name.substr(0, name.find_first_of(";]"));
    if (const auto angle = name.find('<'); angle != std::string_view::npos)
        name = name.substr(0, angle);
    if (const auto colons = name.rfind("::"); colons != std::string_view::npos)
        name.remove_prefix(colons + 2);
    return name;
}

}  // namespace Detail

// A new logger whose subsystem is the main bundle's identifier and whose category is the
// bare name of T (for example "AxeWindow").
template <class T>
Platform::Logger makeLogger() {
    constexpr std::string_view category = Detail::bareTypeName<T>();
    return Platform::Logger(Wexo::App::bundleIdentifier(),
                            QString::fromLatin1(category.data(), qsizetype(category.size())));
}
