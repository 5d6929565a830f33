/*
 * Registers each delay case with the intents platform, together with the raw value that
 * doubleValue() reads as seconds and the label the picker shows.
 */
#include "Core/Parameters/PostActionDelay.h"

const Platform::AppEnumDefinition<PostActionDelay>& appEnumDefinition(
    Platform::TypeTag<PostActionDelay>) {
    using enum PostActionDelay;
    static const Platform::AppEnumDefinition<PostActionDelay> definition{
        "Delay between keystrokes",
        {
            {none, "0.0", "no pause"},
            {s0_2, "0.2", "0.2 secs"},
            {s0_5, "0.5", "0.5 secs"},
            {s1_0, "1.0", "1.0 secs"},
            {s1_5, "1.5", "1.5 secs"},
            {s2_0, "2.0", "2.0 secs"},
            {s3_0, "3.0", "3.0 secs"},
            {s4_0, "4.0", "4.0 secs"},
        }};
    return definition;
}
