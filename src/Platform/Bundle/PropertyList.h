#pragma once

#include <QByteArray>
#include <QVariant>
#include <optional>

namespace Platform {

// Parses a property list (XML or binary) into Qt values: dictionaries become QVariantMap,
// arrays QVariantList, and strings, Booleans, integers, reals and data their Qt forms.
// Returns nothing when the data is not a property list.
std::optional<QVariant> parsePropertyList(const QByteArray& data);

}  // namespace Platform
