/*
 * Registers TypingDelay as an app enum: each case has a raw value string of its seconds and a
 * display label, e.g. s0_05 is "0.05" shown as "0.05 secs", none is "0.00" shown as "no pause".
 */
#include "Actions/Keyboard/TypingDelay.h"

const Platform::AppEnumDefinition<TypingDelay>& appEnumDefinition(Platform::TypeTag<TypingDelay>) {
    using enum TypingDelay;
    static const Platform::AppEnumDefinition<TypingDelay> definition{
        "Delay between keystrokes",
        {
            {none, "0.00", "no pause"},
            {s0_01, "0.01", "0.01 secs"},
            {s0_02, "0.02", "0.02 secs"},
            {s0_05, "0.05", "0.05 secs"},
            {s0_10, "0.10", "0.10 secs"},
            {s0_15, "0.15", "0.15 secs"},
            {s0_20, "0.20", "0.20 secs"},
            {s0_30, "0.30", "0.30 secs"},
            {s0_40, "0.40", "0.40 secs"},
        }};
    return definition;
}
