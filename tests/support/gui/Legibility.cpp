/*
 * Measures what widgets actually draw in their window: text contrast, focus outlines, the gap
 * between a button's frame and its title, and underlines. Each check grabs the window region under
 * the widget's visible rectangle, clipped by its ancestors and optionally grown by a margin, as an
 * RGB32 image. It then sorts pixels by their contrast against the most common colour there.
 * textWidgets and focusableWidgets choose the widgets to check, and widgetName labels them in
 * failure messages. focusOutlineFault changes the active window and the focus as a side effect.
 */
#include "support/gui/Legibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/Widgets/ColorContrast.h"
#include "support/gui/DrawnColors.h"

namespace TestSupport {

namespace {

using Platform::contrastRatio;

// Pixels at least this far from the background belong to what is drawn on it.
constexpr double inkContrast = 1.5;
// What a focus outline needs against what was there before.
constexpr double outlineContrast = 3.0;

// Returns an invalid QColor for an empty image. Because max_element keeps the first maximum and
// the map is ordered by QRgb, a tie goes to the lowest colour value.
QColor mostCommon(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(), [](auto& one, auto& other) {
        return one.second < other.second;
    });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// A label counts only when it has text, and any button counts even with an empty title. Any other
// widget needs an accessible name and one of the text roles below.
bool showsText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return !label->text().isEmpty();
    if (qobject_cast<QAbstractButton*>(widget)) return true;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
    if (!element || element->text(QAccessible::Name).isEmpty()) return false;
    switch (element->role()) {
        case QAccessible::Heading:
        case QAccessible::Paragraph:
        case QAccessible::Cell:
        case QAccessible::ColumnHeader:
        case QAccessible::StaticText:
            return true;
        default:
            return false;
    }
}

// Widgets that are hidden, disabled or clipped away entirely are left out of both widget lists.
bool isShown(QWidget* widget, QWidget* window) {
    return widget->isVisibleTo(window) && widget->isEnabled() && !visibleRect(widget).isEmpty();
}

// Anti-aliased letters mix their colour with the background, so their pixels lie on the way
// from the background through the ink colour; other colours (emoji) are no letters.
bool isLetterPixel(const QColor& pixel, const QColor& ink, const QColor& background) {
    // Projects the pixel onto the line from the background to the ink. share is how far along that
    // line the pixel lies (0 at the background, 1 at the ink, clamped at 0 below but not capped
    // above), and off is its distance from the line in 0..1 RGB units. With a white background and
    // black ink, gray 0.5 gives share 0.5 and off 0, so it counts as a letter; pure red gives off
    // about 0.82, so it does not. length is never zero here, because the ink passed the 1.5:1
    // contrast check against the background.
    const double along[3] = {ink.redF() - background.redF(), ink.greenF() - background.greenF(),
                             ink.blueF() - background.blueF()};
    const double from[3] = {pixel.redF() - background.redF(), pixel.greenF() - background.greenF(),
                            pixel.blueF() - background.blueF()};
    const double length = along[0] * along[0] + along[1] * along[1] + along[2] * along[2];
    const double share =
        std::max(0.0, (from[0] * along[0] + from[1] * along[1] + from[2] * along[2]) / length);
    double off = 0;
    for (int i = 0; i < 3; ++i) off += std::pow(from[i] - share * along[i], 2);
    return std::sqrt(off) < 0.1;
}

// Runs a second pass so that events posted during the first pass are handled too.
void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// The longest run of pixels along a line on which the two pictures differ by at least 3:1.
int longestChangedRun(const QImage& before, const QImage& after, QPoint from, QPoint step,
                      int length) {
    // A point outside the before image breaks the run. The after image is indexed the same way,
    // which relies on the size check in focusOutlineFault.
    int longest = 0;
    int run = 0;
    QPoint at = from;
    for (int i = 0; i < length; ++i, at += step) {
        const bool inside = before.rect().contains(at);
        if (inside &&
            contrastRatio(QColor(before.pixel(at)), QColor(after.pixel(at))) >= outlineContrast)
            longest = std::max(longest, ++run);
        else
            run = 0;
    }
    return longest;
}

}  // namespace

// Intersects the widget's rectangle with each ancestor's rectangle in window coordinates, then
// with the window. A 100-wide widget at x 50 inside a 120-wide parent at x 0 keeps x 50 to 119.
QRect visibleRect(const QWidget* widget) {
    QWidget* window = widget->window();
    QRect visible(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* each = widget->parentWidget(); each && each != window;
         each = each->parentWidget())
        visible &= QRect(each->mapTo(window, QPoint(0, 0)), each->size());
    return visible & window->rect();
}

// The margin grows the rectangle on every side before the window clip. area receives the grabbed
// rectangle in window coordinates, so callers can map image points back to the window.
QImage drawnInWindow(QWidget* widget, int margin, QRect* area) {
    QWidget* window = widget->window();
    const QRect rect =
        visibleRect(widget).adjusted(-margin, -margin, margin, margin) & window->rect();
    if (area) *area = rect;
    return window->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

TextContrast textContrast(QWidget* widget) {
    // Inside the widget's edge, where a button's frame lies.
    const QImage drawn = drawnInWindow(widget);
    // The inset is at most 3 pixels and at most a quarter of each side, so a 10x8 grab loses 2
    // pixels on each edge.
    const int inset = std::min({3, drawn.width() / 4, drawn.height() / 4});
    const QImage image = drawn.copy(drawn.rect().adjusted(inset, inset, -inset, -inset));
    // The background: what most of it shows.
    TextContrast result{mostCommon(image), 0};
    // The letters' colour: the one most pixels drawn on the background show, leaving out
    // strong colours (emoji) where there is anything else.
    std::map<QRgb, int> inks;
    std::map<QRgb, int> plain;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            if (contrastRatio(pixel, result.background) < inkContrast) continue;
            ++inks[pixel.rgb()];
            // plain collects only the colours that are not strong, while inks keeps every ink
            // pixel, because stroke contrast is later measured over all of inks.
            if (!isStrongColour(pixel)) ++plain[pixel.rgb()];
        }
    const std::map<QRgb, int>& candidates = plain.empty() ? inks : plain;
    // With no ink at all, strokes stays 0 and only the background is reported.
    if (candidates.empty()) return result;
    const QColor ink(
        std::max_element(candidates.begin(), candidates.end(), [](auto& one, auto& other) {
            return one.second < other.second;
        })->first);
    std::vector<double> strokes;
    // Each colour on the background-to-ink line is repeated once per pixel, so the percentile
    // weighs pixels rather than colours.
    for (const auto& [rgb, count] : inks)
        if (isLetterPixel(QColor(rgb), ink, result.background))
            strokes.insert(strokes.end(), size_t(count),
                           contrastRatio(QColor(rgb), result.background));
    std::sort(strokes.begin(), strokes.end());
    // Takes the 75th percentile of stroke contrast: with 8 stroke pixels that is index 6, the
    // seventh smallest. strokes is never empty here, because the ink colour always lies on its own
    // line.
    result.strokes = strokes[strokes.size() * 3 / 4];
    return result;
}

// findChildren searches all descendants, not only direct children.
std::vector<QWidget*> textWidgets(QWidget* window) {
    std::vector<QWidget*> found;
    for (QWidget* each : window->findChildren<QWidget*>())
        if (isShown(each, window) && showsText(each)) found.push_back(each);
    return found;
}

std::vector<QWidget*> focusableWidgets(QWidget* window) {
    std::vector<QWidget*> found;
    for (QWidget* each : window->findChildren<QWidget*>())
        if (isShown(each, window) && (each->focusPolicy() & Qt::TabFocus) && !each->focusProxy())
            found.push_back(each);
    return found;
}

// Grabs the same region, grown by 6 pixels on each side, before and after focusing the widget.
// Along a line through the middle of each side, from 6 pixels outside the edge to 6 inside, it
// needs a run of at least 2 pixels that changed by 3:1 or more. Returns an empty string when every
// side has such a run; otherwise it names each short side with its longest run.
std::string focusOutlineFault(QWidget* widget) {
    QWidget* window = widget->window();
    QApplication::setActiveWindow(window);
    // Any current focus is cleared so that the before picture shows the widget unfocused.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    settle();
    constexpr int reach = 6;
    QRect area;
    const QImage before = drawnInWindow(widget, reach, &area);
    widget->setFocus(Qt::TabFocusReason);
    settle();
    if (!widget->hasFocus()) return "takes no focus";
    const QImage after = drawnInWindow(widget, reach);
    // A different size means the clipped grab rectangle changed, so pixel positions would no
    // longer line up.
    if (after.size() != before.size()) return "moved when it took the focus";

    // Shifts the visible rectangle into the grabbed image's coordinates.
    const QRect visible = visibleRect(widget).translated(-area.topLeft());
    const QPoint middle = visible.center();
    const struct {
        const char* side;
        QPoint from;
        QPoint step;
    } sides[] = {
        {"left", {visible.left() - reach, middle.y()}, {1, 0}},
        {"right", {visible.right() + reach, middle.y()}, {-1, 0}},
        {"top", {middle.x(), visible.top() - reach}, {0, 1}},
        {"bottom", {middle.x(), visible.bottom() + reach}, {0, -1}},
    };
    std::string fault;
    for (const auto& each : sides) {
        // Each scan covers 13 pixels: 6 outside the edge, the edge pixel and 6 inside. The left
        // side, for example, starts at visible.left() - 6 and steps right.
        const int run = longestChangedRun(before, after, each.from, each.step, 2 * reach + 1);
        if (run < 2)
            fault += std::string(fault.empty() ? "" : ", ") + each.side + " " +
                     std::to_string(run) + " px";
    }
    return fault.empty() ? fault : "outline " + fault;
}

// Returns the smallest run of face-coloured pixels between the frame and the first ink. It scans
// the middle half of the rows from both sides and the middle half of the columns from top and
// bottom, and returns -1 when no scan meets ink after the face.
int textGapToFrame(QWidget* button) {
    const QImage image = drawnInWindow(button);
    const QColor face = mostCommon(image);
    const auto isInk = [&](int x, int y) {
        return contrastRatio(QColor(image.pixel(x, y)), face) >= inkContrast;
    };
    // From an edge inward: past the frame (or what lies outside the face) onto the face, then
    // across it to the first letter.
    const auto gap = [&](QPoint from, QPoint step, int length) {
        QPoint at = from;
        int i = 0;
        // A scan that starts on the face skips nothing here, so its gap is measured from the edge
        // of the grab.
        for (; i < length && isInk(at.x(), at.y()); ++i) at += step;
        int faceRun = 0;
        for (; i < length && !isInk(at.x(), at.y()); ++i, at += step) ++faceRun;
        // A scan that reaches the far end without meeting ink gives -1.
        return i < length ? faceRun : -1;
    };
    int smallest = -1;
    // Keeps the smallest gap that is not negative, so a -1 never replaces a real gap.
    const auto note = [&smallest](int found) {
        if (found >= 0 && (smallest < 0 || found < smallest)) smallest = found;
    };
    const int width = image.width();
    const int height = image.height();
    // For a button 40 pixels high, this scans rows 10 to 29.
    for (int y = height / 4; y < height * 3 / 4; ++y) {
        note(gap({0, y}, {1, 0}, width));
        note(gap({width - 1, y}, {-1, 0}, width));
    }
    for (int x = width / 4; x < width * 3 / 4; ++x) {
        note(gap({x, 0}, {0, 1}, height));
        note(gap({x, height - 1}, {0, -1}, height));
    }
    return smallest;
}

// Reports an underline when any single row holds at least nine tenths as many ink pixels as the
// ink's total width, counted whether or not those pixels touch.
bool drawsUnderline(QWidget* widget) {
    const QImage image = drawnInWindow(widget);
    const QColor background = mostCommon(image);
    int left = image.width();
    int right = -1;
    std::vector<int> inkPerRow(size_t(image.height()), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (contrastRatio(QColor(image.pixel(x, y)), background) >= inkContrast) {
                left = std::min(left, x);
                right = std::max(right, x);
                ++inkPerRow[size_t(y)];
            }
    // With no ink, right stays -1 and left stays at the width, so there is no underline.
    if (right < left) return false;
    const int textWidth = right - left + 1;
    // Ink from x 5 to x 104 has width 100, so a row needs 90 ink pixels. Comparing ink*10 with
    // width*9 keeps the test in integers.
    return std::any_of(inkPerRow.begin(), inkPerRow.end(),
                       [textWidth](int ink) { return ink * 10 >= textWidth * 9; });
}

// Label or button text takes precedence over the accessible name, cut to 60 characters. A
// QPushButton with object name send and title Send gives: QPushButton "send" "Send".
std::string widgetName(const QWidget* widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
    if (text.isEmpty()) text = widget->accessibleName();
    return QString("%1 \"%2\" \"%3\"")
        .arg(widget->metaObject()->className(), widget->objectName(), text.left(60))
        .toStdString();
}

}  // namespace TestSupport
