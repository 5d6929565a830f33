#pragma once

// What the host shows of an action's declaration, as text that tests compare whole.

#include <QString>
#include <QStringList>

#include "Platform/Intents/IntentDefinition.h"

namespace TestSupport {

// One row per parameter: name, title, the default as shown ("" for none), whether it takes
// the plain text input options ("plain").
QStringList table(const Platform::IntentDefinition& definition);

// The sentence with slots as {name}, then the further parameters in brackets; a refused value
// gives "error: <message>".
QString summary(const Platform::IntentDefinition& definition,
                const Platform::ParameterValues& values);

}  // namespace TestSupport
