/*
 * Describes SizeUnit to the intents platform, built once on first call; each case's identifier and
 * title are the same word.
 */
#include "Actions/Windows/SizeUnit.h"

const Platform::AppEnumDefinition<SizeUnit>& appEnumDefinition(Platform::TypeTag<SizeUnit>) {
    static const Platform::AppEnumDefinition<SizeUnit> definition{
        "Size unit",
        {
            {SizeUnit::percent, "percent", "percent"},
            {SizeUnit::pixels, "pixels", "pixels"},
        }};
    return definition;
}
