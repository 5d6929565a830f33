#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStyle>

#include "Platform/Widgets/ButtonStyle.h"
#include "Platform/Widgets/ColorContrast.h"
#include "support/DarkPalette.h"
#include "support/gui/DrawnColors.h"
#include "support/gui/Legibility.h"

namespace {

using Platform::contrastRatio;

TEST(ColorContrastTest, RatiosOfKnownPairs) {
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(QColor("#777777"), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(QColor("#308cc6"), Qt::white), 3.69, 0.01);
    EXPECT_NEAR(contrastRatio(QColor("#308cc6"), QColor("#308cc6")), 1.0, 0.001);
}

// A colour that stands out enough stays; one that does not moves toward black or white,
// whichever stands out more from the background, just far enough.
TEST(ColorContrastTest, ContrastingColorsMoveOnlyAsFarAsNeeded) {
    const struct {
        const char* name;
        QColor color;
        QColor background;
        double ratio;
    } cases[] = {
        {"dark link on the grouped background", QColor("#5aa0ff"), QColor("#4b4b4d"), 4.5},
        {"dimmed text on the grouped background", QColor("#9e9e9f"), QColor("#4b4b4d"), 7.0},
        {"light blue on white", QColor("#308cc6"), Qt::white, 4.5},
        {"already readable", Qt::black, Qt::white, 4.5},
        {"more than black or white can give", QColor("#777777"), QColor("#767676"), 21.0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QColor chosen = Platform::contrastingColor(each.color, each.background, each.ratio);
        const QColor extreme = Platform::readableTextColor(each.background);
        if (contrastRatio(each.color, each.background) >= each.ratio) {
            EXPECT_EQ(chosen.name(), each.color.name());
        } else if (contrastRatio(extreme, each.background) < each.ratio) {
            EXPECT_EQ(chosen.name(), extreme.name());
        } else {
            EXPECT_GE(contrastRatio(chosen, each.background), each.ratio);
            // One step less would not have been enough.
            const QColor less = Platform::blended(each.color, chosen, 0.2);
            EXPECT_LT(contrastRatio(less, each.background), each.ratio + 0.5);
        }
    }
}

// A prominent button writes its title in black or white, whichever stands out more from its
// accent, and keeps the accent where the title stands out from it well; otherwise it takes a
// shade of it, away from the title's colour, so the title's letters reach 4.5:1 as drawn.
// Pressed or not, in light and dark schemes.
TEST(ProminentButtonTest, TitlesStandOutFromTheirAccent) {
    const QPalette light = QApplication::style()->standardPalette();
    const QPalette dark = TestSupport::darkPalette();
    const struct {
        const char* name;
        QPalette palette;
        QColor accent;
    } cases[] = {
        {"light highlight", light, {}},
        {"dark highlight", dark, {}},
        {"beta yellow", light, QColor::fromRgbF(1.0f, 0.81f, 0.25f)},
        {"mid grey", dark, QColor("#777777")},
        {"signal red", light, QColor("#ff3b30")},
        {"deep blue", dark, QColor("#0a3d91")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QPushButton button("Send Beta Feedback");
        button.setPalette(each.palette);
        Platform::setButtonStyle(&button, Platform::ButtonStyle::borderedProminent, each.accent);
        button.resize(button.sizeHint());
        const auto shown = TestSupport::drawnColors(button);
        const QColor accent =
            each.accent.isValid() ? each.accent : each.palette.color(QPalette::Highlight);
        const QColor title = Platform::readableTextColor(accent);
        if (contrastRatio(title, accent) >= Platform::textContrastTarget) {
            EXPECT_EQ(shown.fill.name(), accent.name());
        } else {
            EXPECT_NE(shown.fill.name(), accent.name());
            EXPECT_NEAR(shown.fill.hsvHue(), accent.hsvHue(), 10);
            EXPECT_GT(contrastRatio(shown.fill, title), contrastRatio(accent, title));
        }
        EXPECT_GE(contrastRatio(shown.ink, shown.fill), 4.5) << shown.ink.name().toStdString();
        button.show();
        EXPECT_GE(TestSupport::textContrast(&button).strokes, 4.5);

        button.setDown(true);
        const auto pressed = TestSupport::drawnColors(button);
        EXPECT_NE(pressed.fill.name(), shown.fill.name());
        EXPECT_GE(contrastRatio(pressed.ink, pressed.fill), 4.5)
            << pressed.ink.name().toStdString() << " on " << pressed.fill.name().toStdString();
    }
}

}  // namespace
