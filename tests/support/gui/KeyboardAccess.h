#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QWidget;

// What assistive technology and keyboard users meet in our windows, read through QAccessible
// and driven by key events.
namespace TestSupport {

// The role's name as the outlines below write it ("heading", "list item", ...).
QString roleName(QAccessible::Role role);

// The accessible tree under a widget, one element a line: its role and its name, indented by
// its depth. Generic elements without a name (plain containers) are left out and their children
// take their place. Checks on the way that every child names its parent and its own index.
std::string accessibleOutline(QWidget* root);

// The first element under a widget with this role and name, or nullptr.
QAccessibleInterface* findAccessible(QWidget* root, QAccessible::Role role, const QString& name);

// The element that has the keyboard focus, as a screen reader announces it.
struct FocusStop {
    QString description;  // role and name
    QRect rect;           // on the screen
};
FocusStop focusStop();

// Shows the window, makes it active and presses Tab (Shift+Tab when `backwards`) `presses`
// times, noting where the focus lands each time.
std::vector<FocusStop> tabThrough(QWidget* window, int presses, bool backwards = false);

// Every stop of the window's Tab cycle once, from the first one Tab reaches in a window without
// focus, until Tab comes back to it.
std::vector<FocusStop> tabCycle(QWidget* window);

// The stops as text, one a line.
std::string describe(const std::vector<FocusStop>& stops);

// Whether each stop sits after the one before it in reading order: below it, or on the same
// row and further right. Empty when they do, else the first pair that does not.
std::string readingOrderFault(const std::vector<FocusStop>& stops);

}  // namespace TestSupport
