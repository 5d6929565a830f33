/*
 * Finds the colour a widget is painted on by walking from the widget up through its parents. At
 * each step a role set by markSurface wins; failing that, a page of a tab widget takes the colour
 * the style paints inside its tab frame; failing that, the first widget that fills its own
 * background or is a window gives the colour of its background role.
 */
#include "Platform/Widgets/Surface.h"

#include <QImage>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <QWidget>

namespace Platform {

namespace {

constexpr const char* surfaceRoleProperty = "surfaceRole";

// The style draws the frame behind a tab widget's pages in a colour of its own: drawn here
// and read back.
QColor tabFrameColor(const QTabWidget* tabs) {
    // The image starts in the Window colour, so a style that draws only a border leaves that
    // colour at the centre pixel that is read back.
    QImage frame(40, 40, QImage::Format_ARGB32_Premultiplied);
    frame.fill(tabs->palette().color(QPalette::Window));
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs);
    option.rect = frame.rect();
    QPainter painter(&frame);
    tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, tabs);
    painter.end();
    return frame.pixelColor(frame.rect().center());
}

// A tab widget keeps its pages in a QStackedWidget, so a page is recognised by a stacked-widget
// parent whose own parent is a QTabWidget.
const QTabWidget* tabWidgetOfPage(const QWidget* widget) {
    const auto* stack = qobject_cast<const QStackedWidget*>(widget->parentWidget());
    return stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
}

}  // namespace

QColor surfaceColor(const QWidget* widget) {
    for (const QWidget* each = widget; each; each = each->parentWidget()) {
        const QVariant role = each->property(surfaceRoleProperty);
        if (role.isValid()) return each->palette().color(QPalette::ColorRole(role.toInt()));
        if (const QTabWidget* tabs = tabWidgetOfPage(each)) return tabFrameColor(tabs);
        if (each->autoFillBackground() || each->isWindow())
            return each->palette().color(each->backgroundRole());
    }
    // Reached only for a null widget: a widget with no parent is a window, so the topmost ancestor
    // returns above.
    return {};
}

void markSurface(QWidget* widget, QPalette::ColorRole role) {
    widget->setProperty(surfaceRoleProperty, int(role));
}

}  // namespace Platform
