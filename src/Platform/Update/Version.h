#pragma once

#include <QString>
#include <compare>

namespace Platform {

// Orders two version texts the way the update feed means them: runs of digits compare as
// numbers, other runs as text, a number beats text, "1.0" equals "1.0.0", a trailing text part
// marks a pre-release ("1.0b1" < "1.0") and a '-' ends the version.
std::strong_ordering compareVersions(const QString& a, const QString& b);

}  // namespace Platform
