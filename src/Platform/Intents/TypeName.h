#pragma once

#include <QString>
#include <string_view>

namespace Platform {

// A type the framework is asked about; lets declarations for a type be found next to it.
template <class T>
struct TypeTag {};

namespace Detail {
template <class T>
constexpr std::string_view prettyTypeName() {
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

// The bare name of a type as written in the code ("WindowEntity", "AppWindowsListSelection").
template <class T>
QString typeNameOf() {
    constexpr std::string_view name = Detail::prettyTypeName<T>();
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

}  // namespace Platform
