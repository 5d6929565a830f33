#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

// Small shared pieces of the shell's look, so every window spaces and styles alike.
namespace ViewStyle {

// The default padding around a view's content and the spacing of most stacks.
inline constexpr int defaultPadding = 16;

// A label whose text wraps onto as many lines as it needs and is never cut off.
QLabel* wrappingLabel(const QString& text, QWidget* parent = nullptr);

// A label in the secondary text colour: dimmed as far as it stays readable where it is drawn.
QLabel* secondaryLabel(const QString& text, QWidget* parent = nullptr);

// A font of the given point size relative to the application font, with a weight.
QFont scaledFont(const QFont& base, double factor, QFont::Weight weight = QFont::Normal);

// The title font of sheets and sections: larger and semibold.
QFont titleFont(const QFont& base);

// The filled, accented style of a window's main action; `accent` defaults to the palette's
// highlight colour.
void makeProminent(QPushButton* button, const QColor& accent = QColor());

// The bordered style of the other buttons.
void makeBordered(QPushButton* button);

// A flat button that looks and behaves like a link.
void makeLinkButton(QPushButton* button);

// The large control size: a taller button with a larger font.
void makeLarge(QPushButton* button);

// True when the widget's palette is dark (light text on a dark window).
bool isDark(const QWidget* widget);

}  // namespace ViewStyle
