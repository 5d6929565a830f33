#pragma once

#include "Actions/Keyboard/NamedKey.h"
#include "Platform/Intents/OptionsProvider.h"

// The picker of the key parameter: one section per section of the named-key table, titled
// with its label, each key titled with its name. No default key.
class NamedKeyProvider : public Platform::DynamicOptionsProvider<NamedKey> {
public:
    Platform::ItemCollection<NamedKey> results() const override;
};
