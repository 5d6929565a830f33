#include "Platform/Widgets/ButtonStyle.h"

#include <QPushButton>

#include "Platform/Widgets/ColorContrast.h"

namespace Platform {

void setButtonStyle(QPushButton* button, ButtonStyle style, const QColor& accent) {
    switch (style) {
        case ButtonStyle::bordered:
            button->setFlat(false);
            button->setDefault(false);
            button->unsetCursor();
            button->setStyleSheet(QString());
            return;
        case ButtonStyle::borderedProminent: {
            const QColor fill =
                accent.isValid() ? accent : button->palette().color(QPalette::Highlight);
            // Black or white title, whichever reads better on the accent; pressed, the fill
            // moves away from the title's colour, so the title stays as readable.
            const QColor text = readableTextColor(fill);
            const QColor pressed = text == QColor(Qt::black) ? fill.lighter(115) : fill.darker(120);
            button->setFlat(false);
            button->setDefault(true);
            button->unsetCursor();
            button->setStyleSheet(
                QString("QPushButton { background-color: %1; color: %2; border: none;"
                        " border-radius: 6px; padding: 5px 14px; }"
                        "QPushButton:pressed { background-color: %3; }"
                        "QPushButton:disabled { background-color: %4; color: %5; }"
                        // A title made of a label inside the button takes the button's colour.
                        "QPushButton QLabel { color: %2; background: transparent; }"
                        "QPushButton:disabled QLabel { color: %5; }")
                    .arg(fill.name(), text.name(), pressed.name(), fill.lighter(140).name(),
                         text.lighter(160).name()));
            return;
        }
        case ButtonStyle::link:
            button->setFlat(true);
            button->setDefault(false);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(
                "QPushButton { color: palette(link); border: none; padding: 0px;"
                " text-align: left; }"
                "QPushButton:hover { text-decoration: underline; }"
                "QPushButton:disabled { color: palette(mid); }"
                "QPushButton QLabel { color: palette(link); background: transparent; }");
            return;
    }
}

}  // namespace Platform
