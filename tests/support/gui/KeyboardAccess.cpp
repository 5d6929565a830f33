/*
 * Reads the accessible tree and keyboard focus of widgets through QAccessible, and drives Tab with
 * QTest key clicks. Outline lines and focus stops share one line format: the role name, a
 * heading's current value, then the quoted name, so the two read alike. tabThrough and tabCycle
 * both activate the window first and record a FocusStop after each press. describe and
 * readingOrderFault then turn those stops into text for assertions.
 */
#include "support/gui/KeyboardAccess.h"

#include <gtest/gtest.h>

#include <QAccessibleInterface>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <map>

namespace TestSupport {

QString roleName(QAccessible::Role role) {
    static const std::map<QAccessible::Role, QString> names{
        {QAccessible::Heading, "heading"},
        {QAccessible::Paragraph, "paragraph"},
        {QAccessible::List, "list"},
        {QAccessible::ListItem, "list item"},
        {QAccessible::Table, "table"},
        {QAccessible::Cell, "cell"},
        {QAccessible::ColumnHeader, "column header"},
        {QAccessible::Link, "link"},
        {QAccessible::Button, "button"},
        {QAccessible::CheckBox, "check box"},
        {QAccessible::StaticText, "text"},
        {QAccessible::Graphic, "graphic"},
        {QAccessible::Grouping, "grouping"},
        {QAccessible::Client, "client"},
        {QAccessible::ScrollBar, "scroll bar"},
        {QAccessible::Separator, "separator"},
        {QAccessible::PageTab, "page tab"},
        {QAccessible::PageTabList, "page tab list"},
        {QAccessible::Pane, "pane"},
        {QAccessible::Window, "window"},
    };
    const auto found = names.find(role);
    // A role that is not listed falls back to its number in hex without a prefix; for example, a
    // role of 255 gives "role ff".
    return found != names.end() ? found->second : QString("role %1").arg(int(role), 0, 16);
}

namespace {

QString line(QAccessibleInterface* element) {
    // A Heading with value 2 and name Inbox gives: heading 2 "Inbox". An unnamed button gives
    // just: button.
    QString text = roleName(element->role());
    if (element->role() == QAccessible::Heading)
        if (const auto* value = element->valueInterface())
            text += " " + value->currentValue().toString();
    const QString name = element->text(QAccessible::Name);
    return name.isEmpty() ? text : text + " \"" + name + "\"";
}

// Only unnamed Client and Pane elements are flattened; a named pane still gets its own line.
bool isPlainContainer(QAccessibleInterface* element) {
    return (element->role() == QAccessible::Client || element->role() == QAccessible::Pane) &&
           element->text(QAccessible::Name).isEmpty();
}

// Walks depth-first in child order and indents two spaces per level.
void outline(QAccessibleInterface* element, int depth, QStringList& lines) {
    for (int i = 0; i < element->childCount(); ++i) {
        QAccessibleInterface* child = element->child(i);
        if (!child) {
            // A null child is reported and skipped, and the walk continues with its siblings.
            ADD_FAILURE() << "child " << i << " of " << line(element).toStdString() << " missing";
            continue;
        }
        // These checks confirm that parent and index agree in both directions. A mismatch fails
        // the test, but the walk still continues.
        EXPECT_EQ(child->parent(), element) << line(child).toStdString();
        EXPECT_EQ(element->indexOfChild(child), i) << line(child).toStdString();
        if (isPlainContainer(child)) {
            // The container's children are written at the container's own depth, as if they were
            // its siblings.
            outline(child, depth, lines);
            continue;
        }
        lines << QString(depth * 2, ' ') + line(child);
        outline(child, depth + 1, lines);
    }
}

// Searches pre-order and depth-first, so the first match in child order wins, including one nested
// inside an earlier sibling. The starting element is never tested, only its descendants, and plain
// containers are searched like any other element.
QAccessibleInterface* find(QAccessibleInterface* element, QAccessible::Role role,
                           const QString& name) {
    for (int i = 0; i < element->childCount(); ++i) {
        QAccessibleInterface* child = element->child(i);
        if (!child) continue;
        if (child->role() == role && child->text(QAccessible::Name) == name) return child;
        if (QAccessibleInterface* found = find(child, role, name)) return found;
    }
    return nullptr;
}

}  // namespace

std::string accessibleOutline(QWidget* root) {
    QStringList lines;
    outline(QAccessible::queryAccessibleInterface(root), 0, lines);
    return lines.join('\n').toStdString();
}

QAccessibleInterface* findAccessible(QWidget* root, QAccessible::Role role, const QString& name) {
    return find(QAccessible::queryAccessibleInterface(root), role, name);
}

FocusStop focusStop() {
    QWidget* focused = QApplication::focusWidget();
    // When no widget has focus, the result is the description "(nothing)" with an empty rect.
    if (!focused) return {"(nothing)", {}};
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(focused);
    // A widget that holds several stops of its own (links in a text) names the one in focus.
    if (QAccessibleInterface* inner = element->focusChild()) element = inner;
    // The rect comes from the inner child when there is one, so two links in one text give
    // different stops.
    return {line(element), element->rect()};
}

namespace {

// Events are processed so the activation has taken effect before any key is sent.
void activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

void pressTab(QWidget* window, bool backwards) {
    // Keys go to the focused widget, or to the window when nothing has focus, as on the first
    // press of tabCycle.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
}

}  // namespace

std::vector<FocusStop> tabThrough(QWidget* window, int presses, bool backwards) {
    activate(window);
    std::vector<FocusStop> stops;
    for (int i = 0; i < presses; ++i) {
        pressTab(window, backwards);
        stops.push_back(focusStop());
    }
    return stops;
}

std::vector<FocusStop> tabCycle(QWidget* window) {
    activate(window);
    // With focus cleared, the first Tab lands on the window's first stop, and the loop uses that
    // stop as its end marker.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    std::vector<FocusStop> stops;
    // The 200-press guard ends a run whose cycle never returns to the first stop.
    for (int guard = 0; guard < 200; ++guard) {
        pressTab(window, false);
        const FocusStop stop = focusStop();
        // A stop counts as the first one again only when both its description and its rect match,
        // so identical buttons in different places are kept apart.
        if (!stops.empty() && stop.description == stops.front().description &&
            stop.rect == stops.front().rect)
            return stops;
        stops.push_back(stop);
    }
    ADD_FAILURE() << "Tab never came back to where it started";
    return stops;
}

std::string describe(const std::vector<FocusStop>& stops) {
    QStringList lines;
    for (const FocusStop& stop : stops) lines << stop.description;
    return lines.join('\n').toStdString();
}

// Compares each stop only with the one before it. Two stops share a row when their vertical
// extents overlap: one from top 10 to bottom 30 and one from top 25 to bottom 45 share a row, so
// the later one is a fault if its right edge lies left of the earlier one's left edge.
std::string readingOrderFault(const std::vector<FocusStop>& stops) {
    for (size_t i = 1; i < stops.size(); ++i) {
        const QRect& before = stops[i - 1].rect;
        const QRect& after = stops[i].rect;
        const bool above = after.bottom() < before.top();
        const bool sameRow = after.top() <= before.bottom() && before.top() <= after.bottom();
        if (above || (sameRow && after.right() < before.left()))
            return (stops[i - 1].description + " comes before " + stops[i].description)
                .toStdString();
    }
    return {};
}

}  // namespace TestSupport
