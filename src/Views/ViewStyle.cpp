/*
 * Builds the labels, fonts and button looks that views share. The label helpers return a new
 * QLabel under the given parent. The button helpers pass the chosen style on to
 * Platform::setButtonStyle.
 */
#include "Views/ViewStyle.h"

#include <QPalette>

#include "Platform/Widgets/ButtonStyle.h"
#include "Platform/Widgets/ReadableColor.h"

namespace ViewStyle {

QLabel* wrappingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text shows markup characters literally instead of interpreting them as rich text.
    label->setTextFormat(Qt::PlainText);
    // A Minimum vertical policy lets the label grow taller but never shrink below its hint, so
    // wrapped lines are not clipped.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    Platform::keepReadable(label, QPalette::WindowText, Platform::secondaryTextColor);
    return label;
}

QFont scaledFont(const QFont& base, double factor, QFont::Weight weight) {
    QFont font = base;
    // Fonts sized in pixels report a point size of -1; only point-sized fonts are scaled, so a
    // pixel font keeps its size and only its weight changes. A 13 pt base gives a 20.8 pt title.
    if (base.pointSizeF() > 0) font.setPointSizeF(base.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

QFont titleFont(const QFont& base) {
    return scaledFont(base, 1.6, QFont::DemiBold);
}

void makeProminent(QPushButton* button, const QColor& accent) {
    Platform::setButtonStyle(button, Platform::ButtonStyle::borderedProminent, accent);
}

void makeBordered(QPushButton* button) {
    Platform::setButtonStyle(button, Platform::ButtonStyle::bordered);
}

void makeLinkButton(QPushButton* button) {
    Platform::setButtonStyle(button, Platform::ButtonStyle::link);
}

void makeLarge(QPushButton* button) {
    button->setFont(scaledFont(button->font(), 1.15));
    // The hint is taken after the larger font is set, then 8 px are added: a hint of 24 px gives a
    // minimum height of 32 px.
    button->setMinimumHeight(button->sizeHint().height() + 8);
}

bool isDark(const QWidget* widget) {
    // Dark means the window background is less light than its text: window lightness 0.1 with text
    // 0.9 counts as dark.
    const QPalette& palette = widget->palette();
    return palette.color(QPalette::Window).lightnessF() <
           palette.color(QPalette::WindowText).lightnessF();
}

}  // namespace ViewStyle
