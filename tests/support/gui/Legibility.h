#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

class QWidget;

// Whether people can read and follow what a window draws: text contrast measured on the drawn
// pixels, focus outlines, and texts that keep clear of their buttons' edges.
namespace TestSupport {

// The part of the widget its ancestors (scroll areas) let it draw, in its window's coordinates.
QRect visibleRect(const QWidget* widget);

// What the window draws where the widget sits (its ancestors' backgrounds included), in the
// window's coordinates; `margin` pixels more on each side, within the window.
QImage drawnInWindow(QWidget* widget, int margin = 0, QRect* area = nullptr);

// The contrast of the text a widget draws against the background drawn there (the colour most
// of its area shows): the ratio that the strongest quarter of the letters' pixels reach, since
// anti-aliased strokes rarely reach their full colour. Pixels in strong colours (emoji) are not
// letters. 0 when nothing is drawn on the background.
struct TextContrast {
    QColor background;
    double strokes = 0;
};
TextContrast textContrast(QWidget* widget);

// The visible, enabled widgets under `window` that show text to read: labels with text, and
// buttons.
std::vector<QWidget*> textWidgets(QWidget* window);

// The visible, enabled widgets under `window` that Tab can reach (those that hand the focus on
// to another are left out; that one is among them).
std::vector<QWidget*> focusableWidgets(QWidget* window);

// Gives the widget the focus (as Tab would) and compares the window around it with and without:
// empty when an outline at least 2 pixels wide appears on each of its four sides that stands
// out from what was there before by at least 3:1, else what is missing.
std::string focusOutlineFault(QWidget* widget);

// The gap between the text drawn on a button and the edge of its face (the frame or where the
// fill ends), on the side where it is smallest; -1 when no text is found.
int textGapToFrame(QWidget* button);

// Whether the text drawn by the widget is underlined: one row of what is drawn runs along
// nearly all of the text's width.
bool drawsUnderline(QWidget* widget);

// A short name of a widget for messages: its class, object name and text.
std::string widgetName(const QWidget* widget);

}  // namespace TestSupport
