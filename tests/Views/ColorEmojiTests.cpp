/*
 * Renders text holding emoji in the app's Markdown view and in the home tab, then counts strongly
 * coloured pixels to tell glyphs drawn from the colour emoji font apart from monochrome text.
 * Every test skips when that font family is not installed. Parameterised cases pair Markdown with
 * whether colour is expected: more than 20 coloured pixels passes a coloured case, and a text-only
 * case must draw none at all.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <memory>

#include "App/DefaultsKeys.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Markdown/MarkdownView.h"
#include "Platform/Widgets/ColorEmoji.h"
#include "Views/AppMarkdownTheme.h"
#include "Views/HomeTabView.h"
#include "support/gui/DrawnColors.h"

namespace {

// Pixels of a widget drawn in a strong colour (the text is black or gray).
int colouredPixels(QWidget& widget) {
    // The grab includes child widgets, so every block inside a Markdown view is counted.
    const QImage picture = widget.grab().toImage();
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            coloured += TestSupport::isStrongColour(picture.pixelColor(x, y));
        }
    return coloured;
}

class ColorEmojiTest : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp stops the test before its body runs.
    void SetUp() override {
        if (!QFontDatabase::hasFamily(Platform::colorEmojiFamily))
            GTEST_SKIP() << "the colour emoji font is not installed (scripts/install-deps)";
    }
};

struct MarkdownCase {
    const char* markdown;
    bool coloured;
};

class MarkdownEmoji : public ColorEmojiTest, public ::testing::WithParamInterface<MarkdownCase> {};

TEST_P(MarkdownEmoji, EmojiComeFromTheColourFontAndOtherTextDoesNot) {
    std::unique_ptr<Platform::MarkdownView> view(appMarkdownView(GetParam().markdown));
    view->resize(300, view->heightForWidth(300));
    view->show();
    QApplication::processEvents();
    if (GetParam().coloured)
        EXPECT_GT(colouredPixels(*view), 20);
    else
        EXPECT_EQ(colouredPixels(*view), 0);
}

// Each case is rendered in a fresh 300-pixel-wide view. The last case holds digits and symbols
// that must stay in the text font, so it demands zero coloured pixels.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkdownEmoji,
    ::testing::Values(MarkdownCase{"Smile 😀", true}, MarkdownCase{"**Bold 😀**", true},
                      MarkdownCase{"- Item ☺️", true}, MarkdownCase{"Party 🎉", true},
                      MarkdownCase{"Digits 0123456789 # * © ™ and ☺ as text", false}));

TEST_F(ColorEmojiTest, TheHomeTabsSmileIsInColour) {
    // The default is set before HomeTabView is built, so the view is constructed with it in place;
    // it is set back to false at the end.
    Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, true);
    HomeTabView home;
    home.resize(450, 420);
    home.show();
    QApplication::processEvents();
    QLabel* smiling = nullptr;
    // Keeps the last label whose text contains the emoji and then counts only that label's pixels.
    for (QLabel* label : home.findChildren<QLabel*>())
        if (label->text().contains("😀")) smiling = label;
    ASSERT_NE(smiling, nullptr);
    EXPECT_GT(colouredPixels(*smiling), 20);
    Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, false);
}

}  // namespace
