// What Shortcuts shows of the menu and button actions: parameter tables, lookup-mode help,
// enumerations and summaries.

#include <gtest/gtest.h>

#include <QStringList>

#include "Actions/Menus/ClickButton.h"
#include "Actions/Menus/GetMenuItem.h"
#include "Actions/Menus/IsMenuItemEnabled.h"
#include "Actions/Menus/SelectMenuItem.h"
#include "Actions/Menus/SelectMenuItemEitherOr.h"
#include "support/DeclarationText.h"

namespace {

using Platform::IntentDefinition;
using TestSupport::summary;
using TestSupport::table;

// A single character built from one code point outside the basic plane. The segmented-path
// summaries put it before each optional segment row, so the expected texts below are assembled
// around it.
const QString kMark = QString::fromUcs4(U"\U00100135");

// Dereferences the parameter lookup directly, so callers pass only names the definition declares.
QString description(const IntentDefinition& definition, const QString& name) {
    return definition.parameter(name)->description;
}

// Summaries branch only on selectionOption, so a mode is given as that one parameter holding an
// enum raw value, such as "path".
Platform::ParameterValues mode(const QString& rawValue) {
    return {{"selectionOption", Platform::IntentValue(rawValue)}};
}

TEST(MenuActionDeclaration, SelectMenuItemTable) {
    const auto& definition = WexoTvk_SelectMenuItem::definition();
    EXPECT_EQ(definition.identifier(), "WexoTvk_SelectMenuItem");
    EXPECT_EQ(definition.title(), "Select Menu Item (β)");
    // One row per parameter in declaration order, with columns joined by " | " and left empty
    // where a parameter has nothing to show. QStringList equality is ordered, so reordering
    // parameters fails this check.
    EXPECT_EQ(table(definition),
              QStringList({
                  "it | App |  | ",
                  "selectionOption | Targeting options | title | ",
                  "title | Menu item title |  | plain",
                  "titleFilterSelection | Title filter criteria | is | ",
                  "path | Menu item path |  | plain",
                  "isFilterCaseInsensitive | Case-insensitive filtering | false | ",
                  "mainMenuItem | Main menu |  | plain",
                  "pathSegment1 | Sub-menu or item |  | plain",
                  "pathSegment2 | Sub-menu or item |  | plain",
                  "pathSegment3 | Sub-menu or item |  | plain",
                  "pathSegment4 | Sub-menu or item |  | plain",
                  "menuItem | Menu item reference |  | ",
                  "postActionDelay | Pause after selecting | no pause | ",
              }));
    EXPECT_EQ(description(definition, "it"), "Select the app which the menu belongs to.");
    // An empty description is compared exactly too, so giving the title parameter help text would
    // fail here.
    EXPECT_EQ(description(definition, "title"), "");
    EXPECT_EQ(description(definition, "menuItem"), "The result of another menu action of Trevalk.");
    EXPECT_EQ(description(definition, "postActionDelay"),
              "This adds a short pause after selecting the menu item.");
    // The whole help text is compared character for character, including blank lines and the
    // ellipsis in the first line.
    EXPECT_EQ(description(definition, "selectionOption"),
              "You can look up a menu item or sub menu by either …\n"
              "\n"
              "- its title, e.g. `Contacts…`\n"
              "- its path, e.g. `Edit > AutoFill > Contacts…`\n"
              "- its segmented path, e.g. `Edit`, `AutoFill`, `Contacts…`\n"
              "- its reference, i.e. a menu item returned by another Shortcuts action.\n"
              "\n"
              "A menu path is a single string containing the path segments separated by \">\".\n"
              "\n"
              "Leading and trailing whitespace in segments is stripped. The lookup deals "
              "gracefully with segments ending in either an ellipses or triple dots, if either "
              "variant exists in the menu structure, it'll be found.");
    // The app parameter's choices come from a named dynamic provider rather than a fixed list.
    const auto options = definition.options("it");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->providerName, "AppInteractionTargetsProvider");
}

TEST(MenuActionDeclaration, GetMenuItemAndEitherOrTables) {
    const auto& get = WexoTvk_GetMenuItemReference::definition();
    EXPECT_EQ(get.title(), "Get Menu Item (β)");
    // mid(5, 1) is the sixth row. In the get action it keeps the same parameter as in select but
    // titles it "Case-insensitive lookup" instead of "Case-insensitive filtering".
    EXPECT_EQ(table(get).mid(5, 1), QStringList{"isFilterCaseInsensitive | Case-insensitive lookup "
                                                "| false | "});
    EXPECT_EQ(table(get).last(),
              "errorHandlingOption | If menu item can't be found | stop and "
              "raise error | ");
    // Twelve parameters, ending with errorHandlingOption. The reference mode is absent from the
    // lookup help, because getting a reference from a reference is not offered.
    EXPECT_EQ(get.parameters().size(), 12u);
    EXPECT_FALSE(description(get, "selectionOption").contains("reference"));
    EXPECT_TRUE(description(get, "errorHandlingOption")
                    .endsWith("\n\nOn success, it returns a menu item reference which can be used "
                              "as input in other menu actions of Trevalk."));

    const auto& eitherOr = WexoTvk_SelectMenuItemEitherOr::definition();
    EXPECT_EQ(eitherOr.identifier(), "WexoTvk_SelectMenuItemEitherOr");
    EXPECT_EQ(eitherOr.title(), "Select Menu Item Either/Or (β)");
    QStringList names;
    // Joining the names checks both the order and the count: two sets of title, path and segment
    // parameters share one filter, one case option, one error choice and one pause.
    for (const auto& p : eitherOr.parameters()) names.append(p.name);
    EXPECT_EQ(names.join(" "),
              "it selectionOption title1 titleFilterSelection path1 isFilterCaseInsensitive "
              "path1MainMenuItem path1Segment1 path1Segment2 path1Segment3 path1Segment4 title2 "
              "path2 path2MainMenuItem path2Segment1 path2Segment2 path2Segment3 path2Segment4 "
              "errorHandlingOption postActionDelay");
    EXPECT_EQ(eitherOr.parameter("title2")->title, "Menu item title");
    EXPECT_EQ(eitherOr.parameter("path2MainMenuItem")->title, "Main menu");
    EXPECT_EQ(eitherOr.parameter("errorHandlingOption")->title, "If neither can be found");
    EXPECT_TRUE(description(eitherOr, "errorHandlingOption")
                    .startsWith("If neither menu item couldn't be found, the action can either"));

    // The check's class name differs from its display title; tests address it by class name.
    const auto& enabled = WexoTvk_TestMenuItemForX::definition();
    EXPECT_EQ(enabled.title(), "Is Menu Item Enabled? (β)");
    EXPECT_EQ(table(enabled), QStringList{"menuItem | Menu item reference |  | "});
    // The check's only parameter, which must be supplied.
    EXPECT_TRUE(enabled.parameter("menuItem")->isRequired());
}

TEST(MenuActionDeclaration, ClickButtonTable) {
    const auto& definition = WexoTvk_ClickButton::definition();
    EXPECT_EQ(definition.title(), "Click Button (β)");
    EXPECT_EQ(table(definition), QStringList({
                                     "it | Target app |  | ",
                                     "title | Button title |  | ",
                                     "titlingSelection | Title selection | title | ",
                                     "postActionDelay | Pause after clicking | no pause | ",
                                     "errorHandlingSelection | If button can't be found | stop "
                                     "and raise error | ",
                                 }));
    EXPECT_EQ(
        description(definition, "it"),
        "Selecting \"frontmost app\" will try to find the button in the app currently in the "
        "foreground (default).\n\nSelect a specific app will try to find it in that one app.");
    EXPECT_TRUE(
        description(definition, "errorHandlingSelection").endsWith("it returns a `YES` value."));
    // With no values given, the summary shows every placeholder in braces and lists the remaining
    // parameters in brackets at the end.
    EXPECT_EQ(summary(definition, {}),
              "In {it}, click button whose {titlingSelection} is {title} [postActionDelay, "
              "errorHandlingSelection]");
}

TEST(MenuActionDeclaration, Enumerations) {
    // Renders an enum as its type display name followed by raw=display pairs in declaration order.
    const auto cases = [](const Platform::EnumType& type) {
        QStringList rows{type.typeDisplay()};
        for (const auto& c : type.cases()) rows.append(c.rawValue + "=" + c.display);
        return rows.join(", ");
    };
    EXPECT_EQ(cases(Platform::enumDefinition<MenuItemFullSelection>()),
              "Menu item selection option, title=title, path=path, segmentedPath=segmented path, "
              "reference=reference");
    EXPECT_EQ(cases(Platform::enumDefinition<MenuItemBasicsSelection>()),
              "Menu item selection option, title=title, path=path, segmentedPath=segmented path");
    EXPECT_EQ(cases(Platform::enumDefinition<TitleMatchingSelection>()),
              "Titling options, title=title, partialTitle=partial title");
    // The basics enum leaves out the reference case, so its raw value is rejected rather than
    // mapped.
    EXPECT_FALSE(Platform::enumFromRawValue<MenuItemBasicsSelection>("reference"));
    // Raw values match case-sensitively: "title" is accepted, "Title" is not.
    EXPECT_FALSE(Platform::enumFromRawValue<MenuItemFullSelection>("Title"));
}

TEST(MenuActionDeclaration, Summaries) {
    // Shared segmented-path summary for select and get. %1 takes the verb phrase and %2 the
    // bracketed optional list, and each deeper segment row is indented four spaces more than the
    // one before.
    const QString segmented = "In {it}%1{selectionOption} is:\n\nMenu {mainMenuItem}\n" + kMark +
                              " {pathSegment1} (optional)\n    " + kMark +
                              " {pathSegment2} (optional)\n        " + kMark +
                              " {pathSegment3} (optional)\n            " + kMark +
                              " {pathSegment4} (optional) [%2]";
    const auto& select = WexoTvk_SelectMenuItem::definition();
    const auto& get = WexoTvk_GetMenuItemReference::definition();
    const auto& eitherOr = WexoTvk_SelectMenuItemEitherOr::definition();
    // mode is the raw selectionOption value and expected is the complete summary text for that
    // branch.
    const struct {
        const IntentDefinition& definition;
        QString mode;
        QString expected;
    } cases[] = {
        {select, "title",
         "In {it}, select the menu item whose {selectionOption} {titleFilterSelection} {title} "
         "[isFilterCaseInsensitive, postActionDelay]"},
        {select, "path",
         "In {it}, select the menu item whose {selectionOption} is {path} "
         "[isFilterCaseInsensitive, postActionDelay]"},
        {select, "segmentedPath",
         segmented.arg(", select the menu item whose ",
                       "isFilterCaseInsensitive, postActionDelay")},
        {select, "reference",
         "Select the menu item whose {selectionOption} is {menuItem} [postActionDelay]"},
        {get, "title",
         "In {it}, get the menu item whose {selectionOption} is {title} "
         "[isFilterCaseInsensitive, errorHandlingOption]"},
        {get, "path",
         "In {it}, get the menu item whose {selectionOption} is {path} "
         "[isFilterCaseInsensitive, errorHandlingOption]"},
        {get, "segmentedPath",
         segmented.arg(", get the menu item whose ",
                       "isFilterCaseInsensitive, errorHandlingOption")},
        {eitherOr, "title",
         "In {it}, select the menu item whose {selectionOption} {titleFilterSelection} either "
         "{title1} or {title2} [isFilterCaseInsensitive, postActionDelay, errorHandlingOption]"},
        {eitherOr, "path",
         "In {it}, select the menu item whose {selectionOption} is either {path1} or {path2} "
         "[isFilterCaseInsensitive, errorHandlingOption]"},
        {eitherOr, "segmentedPath",
         "In {it}, select the menu item whose {selectionOption} is …\n\neither menu "
         "{path1MainMenuItem}\n" +
             kMark + " {path1Segment1} (optional)\n    " + kMark +
             " {path1Segment2} (optional)\n        " + kMark +
             " {path1Segment3} (optional)\n            " + kMark +
             " {path1Segment4} (optional)\n\nor menu {path2MainMenuItem}\n" + kMark +
             " {path2Segment1} (optional)\n    " + kMark + " {path2Segment2} (optional)\n        " +
             kMark + " {path2Segment3} (optional)\n            " + kMark +
             " {path2Segment4} (optional) [isFilterCaseInsensitive, postActionDelay, "
             "errorHandlingOption]"},
    };
    // The trace names the action and the mode, so a failing case can be told apart within the
    // loop.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.definition.identifier() + " " + c.mode).toStdString());
        EXPECT_EQ(summary(c.definition, mode(c.mode)), c.expected);
    }
    // The title branch is the default.
    EXPECT_EQ(summary(select, {}), summary(select, mode("title")));
    // A definition with nothing left to list still ends with an empty bracket pair.
    EXPECT_EQ(summary(WexoTvk_TestMenuItemForX::definition(), {}),
              "Is menu item {menuItem} enabled? []");
}

}  // namespace
