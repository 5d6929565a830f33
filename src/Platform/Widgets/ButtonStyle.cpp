#include "Platform/Widgets/ButtonStyle.h"

#include <QPushButton>

#include "Platform/Widgets/ColorContrast.h"
#include "Platform/Widgets/ReadableColor.h"

namespace Platform {

namespace {

// Room between a title and the button's edge, so no letter touches it.
const QString padding = QStringLiteral("padding: 5px 14px;");

void setUnderlined(QPushButton* button, bool underlined) {
    QFont font = button->font();
    font.setUnderline(underlined);
    button->setFont(font);
}

}  // namespace

void setButtonStyle(QPushButton* button, ButtonStyle style, const QColor& accent) {
    setUnderlined(button, style == ButtonStyle::link);
    switch (style) {
        case ButtonStyle::bordered: {
            const QPalette& palette = button->palette();
            const QColor face = palette.color(QPalette::Button);
            const QColor text = palette.color(QPalette::ButtonText);
            button->setFlat(false);
            button->setDefault(false);
            button->unsetCursor();
            button->setStyleSheet(
                QString("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                        " border-radius: 6px; %4 }"
                        "QPushButton:pressed { background-color: %5; }"
                        "QPushButton:disabled { color: %6; border-color: %7; }")
                    .arg(face.name(), text.name(), blended(text, face, 0.4).name(), padding,
                         blended(text, face, 0.15).name(), blended(text, face, 0.45).name(),
                         blended(text, face, 0.2).name()));
            return;
        }
        case ButtonStyle::borderedProminent: {
            const QColor accentFill =
                accent.isValid() ? accent : button->palette().color(QPalette::Highlight);
            // Black or white title, whichever reads better on the accent; the fill moves away
            // from the title's colour as far as the title needs to stand out, and further when
            // pressed, so the title stays as readable.
            const QColor text = readableTextColor(accentFill);
            const QColor fill = contrastingColor(accentFill, text, textContrastTarget);
            const QColor pressed = text == QColor(Qt::black) ? fill.lighter(115) : fill.darker(120);
            button->setFlat(false);
            button->setDefault(true);
            button->unsetCursor();
            button->setStyleSheet(
                QString("QPushButton { background-color: %1; color: %2; border: none;"
                        " border-radius: 6px; %6 }"
                        "QPushButton:pressed { background-color: %3; }"
                        "QPushButton:disabled { background-color: %4; color: %5; }"
                        // A title made of a label inside the button takes the button's colour.
                        "QPushButton QLabel { color: %2; background: transparent; }"
                        "QPushButton:disabled QLabel { color: %5; }")
                    .arg(fill.name(), text.name(), pressed.name(), fill.lighter(140).name(),
                         text.lighter(160).name(), padding));
            return;
        }
        case ButtonStyle::link:
            button->setFlat(true);
            button->setDefault(false);
            button->setCursor(Qt::PointingHandCursor);
            // Underlined like every other link, in the link colour made readable where drawn.
            keepReadable(button, QPalette::ButtonText, linkColor);
            button->setStyleSheet(
                "QPushButton { border: none; padding: 0px; text-align: left; }"
                "QPushButton:disabled { color: palette(mid); }");
            return;
    }
}

}  // namespace Platform
