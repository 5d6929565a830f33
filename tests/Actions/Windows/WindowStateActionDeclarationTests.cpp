// What Shortcuts shows of the actions that test, focus, minimize, maximize, move and resize a
// window snapshot: titles, parameter tables with their descriptions, results and enumerations.

#include <gtest/gtest.h>

#include <QStringList>

#include "Actions/Windows/FocusWindow.h"
#include "Actions/Windows/IsThisWindow.h"
#include "Actions/Windows/MaximizeWindows.h"
#include "Actions/Windows/MinimizeWindows.h"
#include "Actions/Windows/MoveResizeWindow.h"
#include "support/DeclarationText.h"

namespace {

using Platform::IntentDefinition;
using TestSupport::table;

// Collects the descriptions in declaration order, so the comparison fails if a parameter moves as
// well as if a text changes.
QStringList descriptions(const IntentDefinition& definition) {
    QStringList texts;
    for (const auto& parameter : definition.parameters()) texts << parameter.description;
    return texts;
}

// An action without a result type yields "no value"; every action in these cases declares one.
QString resultName(const IntentDefinition& definition) {
    return definition.resultType() ? definition.resultType()->name() : "no value";
}

// Begins with a space so that "The desired horizontal" or "The desired vertical" plus this text
// forms one sentence, as posX and posY expect.
const QString kPositionHelp =
    " position of the window's upper left corner, in the selected unit, measured from the upper "
    "left corner of the current screen. Optional.";

// Each row pairs a definition with its identifier, title, parameter table, descriptions and result
// type name, all checked in one loop.
TEST(WindowStateActionDeclaration, TitlesTablesAndResults) {
    const struct {
        const IntentDefinition& definition;
        const char* identifier;
        const char* title;
        // Rows have the form "name | title | default | "; for desiredState the third field is
        // Minimize or Maximize, the display text of enable shown in the Enumerations test.
        QStringList table;
        QStringList descriptions;
        const char* result;
    } cases[] = {
        {WexoTvk_TestWindowForX::definition(),
         "WexoTvk_TestWindowForX",
         "Is This Window …? (β)",
         {"window | Windows Reference |  | ", "condition | Test condition |  | "},
         {"The window to be checked.", "A condition to test the window for."},
         "Boolean"},
        {WexoTvk_FocusWindow::definition(),
         "WexoTvk_FocusWindow",
         "Focus Window (β)",
         {"window | Windows Reference |  | "},
         {"The window to be focused."},
         "WindowEntity"},
        {WexoTvk_MinimizeWindows::definition(),
         "WexoTvk_MinimizeWindows",
         "Minimize Windows (β)",
         {"windows | Windows Reference(s) |  | ",
          "desiredState | Desired window state | Minimize | "},
         {"The window(s) to be configured.",
          "Should the window(s) get minimized or restored (un-minimized) again?"},
         "list of WindowEntity"},
        {WexoTvk_MaximizeWindows::definition(),
         "WexoTvk_MaximizeWindows",
         "Maximize Windows (β)",
         {"windows | Windows Reference(s) |  | ",
          "desiredState | Desired window state | Maximize | "},
         {"The window(s) to be configured.",
          "Should the window(s) get maximized or restored (un-maximized) again?"},
         "Boolean"},
        {WexoTvk_MoveResizeWindow::definition(),
         "WexoTvk_MoveResizeWindow",
         "Move/Resize Window (β)",
         {"window | Windows Reference |  | ",
          "desiredManipulation | Window manipulation | Move window | ",
          "unit | Size unit | percent | ", "posX | Position X |  | ", "posY | Position Y |  | ",
          "width | Width |  | ", "height | Height |  | "},
         {"The window to be configured.", "Should the window be moved, resized, or both?",
          "Specify if the entered values are percent or pixels.",
          "The desired horizontal" + kPositionHelp, "The desired vertical" + kPositionHelp,
          "The desired width of the window, in the selected unit. Optional.",
          "The desired height of the window, in the selected unit. Optional."},
         "WindowEntity"},
    };
    // SCOPED_TRACE labels every failure with the identifier, so a failing row can be told apart in
    // the shared loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(c.definition.identifier(), c.identifier);
        EXPECT_EQ(c.definition.title(), c.title);
        EXPECT_EQ(table(c.definition), c.table);
        EXPECT_EQ(descriptions(c.definition), c.descriptions);
        // Minimize returns the list of windows it configured, while Maximize returns only a
        // Boolean, although both take a list.
        EXPECT_EQ(resultName(c.definition), c.result);
        // Every window and value parameter must be given: none may stay without a value.
        for (const auto& parameter : c.definition.parameters()) EXPECT_FALSE(parameter.isOptional);
    }
}

// Builds "raw = display" rows in allCases order, so a reordered, renamed or relabelled case makes
// the comparison fail.
template <Platform::AppEnum E>
QStringList cases() {
    QStringList rows;
    for (E value : Platform::allCases<E>())
        rows << Platform::rawValue(value) + " = " + Platform::caseDisplay(value);
    return rows;
}

// Checks each enumeration's type name and the raw value and display text of every case.
TEST(WindowStateActionDeclaration, Enumerations) {
    EXPECT_EQ(Platform::typeDisplay<WindowConditionSelection>(), "Window condition");
    EXPECT_EQ(cases<WindowConditionSelection>(),
              QStringList({"isMainWindow = the main window of its app",
                           "isFocusedWindow = the focused window of its app",
                           "isMinimized = minimized", "isFullScreen = fullscreen",
                           "isModalWindow = a modal window", "isStandardWindow = a standard window",
                           "isFloatingWindow = a floating window"}));

    using Minimize = WexoTvk_MinimizeWindows::WindowMinimizeSelection;
    using Maximize = WexoTvk_MaximizeWindows::WindowMaximizeSelection;
    // Minimize and Maximize are separate types but share the type display "Window State"; only
    // their case labels differ.
    EXPECT_EQ(Platform::typeDisplay<Minimize>(), "Window State");
    EXPECT_EQ(cases<Minimize>(), QStringList({"enable = Minimize", "disable = Un-minimize",
                                              "toggle = Toggle minimize state of"}));
    EXPECT_EQ(Platform::typeDisplay<Maximize>(), "Window State");
    EXPECT_EQ(cases<Maximize>(), QStringList({"enable = Maximize", "disable = Un-maximize",
                                              "toggle = Toggle maximize state of"}));

    using Manipulation = WexoTvk_MoveResizeWindow::WindowManipulationSelection;
    EXPECT_EQ(Platform::typeDisplay<Manipulation>(), "Window Manipulation");
    EXPECT_EQ(cases<Manipulation>(), QStringList({"move = Move window", "resize = Resize window",
                                                  "moveAndResize = Move and resize window"}));
    // For SizeUnit the display text is the same as the raw value.
    EXPECT_EQ(Platform::typeDisplay<SizeUnit>(), "Size unit");
    EXPECT_EQ(cases<SizeUnit>(), QStringList({"percent = percent", "pixels = pixels"}));
}

}  // namespace
