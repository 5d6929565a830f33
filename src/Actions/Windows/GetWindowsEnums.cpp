/*
 * Registers the shown labels for the window-list, visibility and title-filter choices, each with
 * the identifier it is stored under.
 */
#include "Actions/Windows/GetWindowsEnums.h"

const Platform::AppEnumDefinition<WindowListSelection>& appEnumDefinition(
    Platform::TypeTag<WindowListSelection>) {
    using enum WindowListSelection;
    // Only all and first belong here; the focused and main choices live in the list enum of Get
    // Windows itself.
    static const Platform::AppEnumDefinition<WindowListSelection> definition{
        "Which windows to return",
        {
            {all, "all", "all windows"},
            {first, "first", "the first window"},
        }};
    return definition;
}

const Platform::AppEnumDefinition<WindowVisibilitySelection>& appEnumDefinition(
    Platform::TypeTag<WindowVisibilitySelection>) {
    using enum WindowVisibilitySelection;
    // noFiltering is labelled "no", so the filter reads as switched off; visible keeps windows
    // that are not minimized.
    static const Platform::AppEnumDefinition<WindowVisibilitySelection> definition{
        "Window visibility",
        {
            {noFiltering, "noFiltering", "no"},
            {visible, "visible", "visible windows only"},
            {minimized, "minimized", "minimized windows only"},
        }};
    return definition;
}

const Platform::AppEnumDefinition<WindowTitleFilterEnum>& appEnumDefinition(
    Platform::TypeTag<WindowTitleFilterEnum>) {
    using enum WindowTitleFilterEnum;
    // The entries follow the enum order, and noFiltering is again labelled "no", like the
    // visibility filter's off choice.
    static const Platform::AppEnumDefinition<WindowTitleFilterEnum> definition{
        "Window title filter",
        {
            {noFiltering, "noFiltering", "no"},
            {isExactly, "isExactly", "is …"},
            {contains, "contains", "contains …"},
            {beginsWith, "beginsWith", "begins with …"},
            {endsWith, "endsWith", "ends with …"},
            {regex, "regex", "matches regular expression …"},
        }};
    return definition;
}
