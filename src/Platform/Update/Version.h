#pragma once

#include <QString>
#include <compare>

namespace Platform {

// Orders two version texts the way the update feed means them: runs of ASCII digits compare as
// numbers, other runs as text, a number beats text, "1.0" equals "1.0.0", a trailing text part
// marks a pre-release ("1.0b1" < "1.0") and a '-' ends the version ("1.2.3-beta.4" equals
// "1.2.3"; feeds already published rely on it).
std::strong_ordering compareVersions(const QString& a, const QString& b);

}  // namespace Platform
