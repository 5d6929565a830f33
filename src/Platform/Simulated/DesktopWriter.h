#pragma once

#include <QJsonObject>

#include "Platform/Simulated/DesktopState.h"

namespace Platform::Simulated {

// How many journal entries a desktop file keeps: the newest, the older ones are dropped. Typing
// journals a few entries per character, so without a bound the file would outgrow what loads.
constexpr qsizetype maxJournalEntries = 10000;

// The state in the desktop file format, the journal cut to its newest maxJournalEntries;
// reading it back gives the same desktop.
QJsonObject writeDesktop(const DesktopState& state, const QString& applicationsRootText);

}  // namespace Platform::Simulated
