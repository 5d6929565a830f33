#pragma once

#include <QString>

// Build information of the running application, each value computed once on first use.
namespace Wexo::App {

const QString& bundleIdentifier();
const QString& name();
const QString& shortVersion();
const QString& build();
// shortVersion " (" build ")", for example "1.2 (45)".
const QString& version();
// bundleIdentifier " / " version " / PID: " process identifier.
const QString& identity();

}  // namespace Wexo::App
