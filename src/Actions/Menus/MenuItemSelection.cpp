/*
 * Registers the two lookup-mode enums under one type name, giving each case a raw value and
 * display label; the full form adds reference. It also builds the lookup-mode help text line by
 * line, with the reference line only on request.
 */
#include "Actions/Menus/MenuItemSelection.h"

#include <QStringList>

namespace {
// Shared by both definitions, so both enums show the same type name.
const QString kTypeDisplay = QStringLiteral("Menu item selection option");
}

const Platform::AppEnumDefinition<MenuItemFullSelection>& appEnumDefinition(
    Platform::TypeTag<MenuItemFullSelection>) {
    using enum MenuItemFullSelection;
    // Built once on first call and returned by reference afterwards, as is the basics definition
    // below.
    static const Platform::AppEnumDefinition<MenuItemFullSelection> definition{
        kTypeDisplay,
        {
            {title, "title", "title"},
            {path, "path", "path"},
            {segmentedPath, "segmentedPath", "segmented path"},
            {reference, "reference", "reference"},
        }};
    return definition;
}

const Platform::AppEnumDefinition<MenuItemBasicsSelection>& appEnumDefinition(
    Platform::TypeTag<MenuItemBasicsSelection>) {
    using enum MenuItemBasicsSelection;
    static const Platform::AppEnumDefinition<MenuItemBasicsSelection> definition{
        kTypeDisplay,
        {
            {title, "title", "title"},
            {path, "path", "path"},
            {segmentedPath, "segmentedPath", "segmented path"},
        }};
    return definition;
}

QString menuItemSelectionHelp(bool withReference) {
    QStringList lines{
        QStringLiteral("You can look up a menu item or sub menu by either …"),
        QString(),
        QStringLiteral("- its title, e.g. `Contacts…`"),
        QStringLiteral("- its path, e.g. `Edit > AutoFill > Contacts…`"),
        QStringLiteral("- its segmented path, e.g. `Edit`, `AutoFill`, `Contacts…`"),
    };
    // The reference line follows the three mode lines and comes before the path explanation.
    if (withReference)
        lines.append(QStringLiteral(
            "- its reference, i.e. a menu item returned by another Shortcuts action."));
    // The empty strings become blank lines that separate the paragraphs once joined.
    lines += {
        QString(),
        QStringLiteral("A menu path is a single string containing the path segments separated by "
                       "\">\"."),
        QString(),
        QStringLiteral("Leading and trailing whitespace in segments is stripped. The lookup deals "
                       "gracefully with segments ending in either an ellipses or triple dots, if "
                       "either variant exists in the menu structure, it'll be found."),
    };
    // Each entry becomes a line, e.g. {"a", "", "b"} joins to "a\n\nb".
    return lines.join(QLatin1Char('\n'));
}
