/*
 * Registers the five title-matching modes with the intents platform; each raw value equals its
 * case name, and each has a short label for the picker.
 */
#include "Core/Parameters/StringFilterEnum.h"

const Platform::AppEnumDefinition<StringFilterEnum>& appEnumDefinition(
    Platform::TypeTag<StringFilterEnum>) {
    using enum StringFilterEnum;
    static const Platform::AppEnumDefinition<StringFilterEnum> definition{
        "String filter",
        {
            {isExactly, "isExactly", "is"},
            {contains, "contains", "contains"},
            {beginsWith, "beginsWith", "begins with"},
            {endsWith, "endsWith", "ends with"},
            {regex, "regex", "matches regular expression"},
        }};
    return definition;
}
