#include "Views/ViewStyle.h"

#include <QPalette>

namespace ViewStyle {

QLabel* wrappingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    QPalette palette = label->palette();
    QColor dimmed = palette.color(QPalette::WindowText);
    dimmed.setAlphaF(0.6f);
    palette.setColor(QPalette::WindowText, dimmed);
    label->setPalette(palette);
    return label;
}

QFont scaledFont(const QFont& base, double factor, QFont::Weight weight) {
    QFont font = base;
    if (base.pointSizeF() > 0) font.setPointSizeF(base.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

QFont titleFont(const QFont& base) {
    return scaledFont(base, 1.6, QFont::DemiBold);
}

void makeProminent(QPushButton* button, const QColor& accent) {
    const QColor fill = accent.isValid() ? accent : button->palette().color(QPalette::Highlight);
    // Dark text on light accents, light text on dark ones.
    const QColor text = fill.lightnessF() > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
    button->setDefault(true);
    button->setStyleSheet(QString("QPushButton { background-color: %1; color: %2; border: none;"
                                  " border-radius: 6px; padding: 5px 14px; }"
                                  "QPushButton:pressed { background-color: %3; }"
                                  "QPushButton:disabled { background-color: %4; color: %5; }")
                              .arg(fill.name(), text.name(), fill.darker(120).name(),
                                   fill.lighter(140).name(), text.lighter(160).name()));
}

void makeLinkButton(QPushButton* button) {
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        "QPushButton { color: palette(link); border: none; padding: 0px;"
        " text-align: left; }"
        "QPushButton:hover { text-decoration: underline; }");
}

void makeLarge(QPushButton* button) {
    button->setFont(scaledFont(button->font(), 1.15));
    button->setMinimumHeight(button->sizeHint().height() + 8);
}

bool isDark(const QWidget* widget) {
    const QPalette& palette = widget->palette();
    return palette.color(QPalette::Window).lightnessF() <
           palette.color(QPalette::WindowText).lightnessF();
}

}  // namespace ViewStyle
