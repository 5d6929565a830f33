/*
 * Checks the main window's RootView and its tabs. This covers the title and beta feedback button,
 * the four tabs and their two-way binding to AppState, and a first tab that switches between Setup
 * and Home with the stored granted flag. It also covers the usage count text, the About tab's
 * links, badge and What's New sheet, and the keyboard order, contrast and legibility of what is
 * drawn. RootViewTest resets the granted flag, the call count and the seen What's New tag in the
 * standard Defaults store, and installs a recording URL opener. Tests that measure geometry or
 * pixels show the window and run processEvents first. Palette tests restore the application
 * palette at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "App/AppState.h"
#include "App/DefaultsKeys.h"
#include "Core/Services/UserDefaultsManager.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Widgets/ColorContrast.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/AboutTabView.h"
#include "Views/DocsTabView.h"
#include "Views/HomeTabView.h"
#include "Views/RefLink.h"
#include "Views/RootView.h"
#include "Views/ScaledImage.h"
#include "Views/SettingsTabView.h"
#include "Views/WexoWindows.h"
#include "Views/WhatsNewSheetView.h"
#include "Wexo-Helpers.h"
#include "support/DarkPalette.h"
#include "support/gui/DrawnColors.h"
#include "support/gui/KeyboardAccess.h"
#include "support/gui/Legibility.h"

namespace {

void setGranted(bool value) {
    Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, value);
}

void setCount(qint64 count) {
    Platform::Defaults::standard().set(Wexo::Keys::actionsCallCount, count);
}

class RootViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setGranted(false);
        setCount(0);
        // Marking the current notes as seen keeps the What's New sheet from opening on its own;
        // UnreadNotesOpenTheSheetOnceTheWindowIsOnScreen stores another tag to see it open.
        Platform::Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum,
                                           currentWhatsNewTag);
        Platform::setUrlOpener(opener);
    }
    void TearDown() override {
        Platform::setUrlOpener(nullptr);
        setGranted(false);
        // The onboarding window is looked up through a process-wide accessor, so a window left
        // open by one test is closed before the next.
        if (QWidget* window = Wexo::Windows::onboardingWindow()) window->close();
    }
    QStringList openedUrls() const {
        QStringList urls;
        // Fully encoded form, so the comparisons below match percent-escapes exactly as they were
        // opened.
        for (const QUrl& url : opener->openedUrls()) urls << url.toString(QUrl::FullyEncoded);
        return urls;
    }

    std::shared_ptr<Platform::RecordingUrlOpener> opener =
        std::make_shared<Platform::RecordingUrlOpener>();
    AppState state;
};

TEST_F(RootViewTest, NameFeedbackButtonAndTheFourTabsAtTheirSize) {
    RootView root(state);
    EXPECT_EQ(root.titleLabel()->text(), "Trevalk");
    EXPECT_TRUE(root.titleLabel()->font().bold());
    EXPECT_EQ(root.betaFeedback()->button()->text(), "Send Beta Feedback");
    EXPECT_TRUE(root.betaFeedback()->button()->styleSheet().contains("#ffcf40"));
    QTabWidget* tabs = root.tabs();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Setup");
    EXPECT_EQ(tabs->tabText(1), "Settings");
    EXPECT_EQ(tabs->tabText(2), "Docs");
    EXPECT_EQ(tabs->tabText(3), "About");
    EXPECT_EQ(tabs->widget(0), root.homeTab());
    // The enum value doubles as the tab index, so RootViewTab::docsLinks must match the Docs tab's
    // position.
    EXPECT_EQ(tabs->widget(int(RootViewTab::docsLinks)), root.docsTab());
    EXPECT_EQ(tabs->size(), QSize(450, 460));
    EXPECT_FALSE(root.docsTab()->linkSections().isEmpty());
    // The packaged links are decoded once for the process: a new window shows the same data.
    EXPECT_EQ(root.docsTab()->linkSections().constData(), actionsLibraryLinks().constData());
    EXPECT_EQ(root.settingsTab()->findChild<QLabel*>()->text(), "Nothing to see here yet");

    root.betaFeedback()->button()->click();
    ASSERT_EQ(openedUrls().size(), 1);
    EXPECT_TRUE(openedUrls()[0].startsWith("mailto:"));
}

TEST_F(RootViewTest, TheSelectedTabFollowsTheStateBothWays) {
    RootView root(state);
    state.setSelectedView(RootViewTab::about);
    EXPECT_EQ(root.tabs()->currentWidget(), root.aboutTab());
    // Selecting index 1 in the widget must write back RootViewTab::settings into the state.
    root.tabs()->setCurrentIndex(1);
    EXPECT_EQ(state.selectedView(), RootViewTab::settings);
}

TEST_F(RootViewTest, TheFirstTabIsSetupUntilThePermissionTestSucceeds) {
    RootView root(state);
    HomeTabView* home = root.homeTab();
    EXPECT_FALSE(home->showsGrantedContent());
    EXPECT_EQ(home->setUpButton()->text(), "Set up Trevalk");
    EXPECT_TRUE(home->setUpButton()->isDefault());
    const QString important = home->notGrantedContent()->findChild<QLabel*>()->text();
    EXPECT_TRUE(important.contains("<b>IMPORTANT:</b>"));
    EXPECT_TRUE(important.contains("you need to prepare Trevalk for work."));

    // Only the Defaults value changes here, with no event loop run, and the tab text is expected
    // to follow at once.
    setGranted(true);
    EXPECT_EQ(root.tabs()->tabText(0), "Home");
    EXPECT_TRUE(home->showsGrantedContent());
    EXPECT_EQ(home->rerunSetupButton()->text(), "Re-run Setup");
    EXPECT_TRUE(home->shortcutsLink()->openShortcutsButton()->isDefault());
    bool sawSuccess = false;
    for (QLabel* label : home->grantedContent()->findChildren<QLabel*>())
        sawSuccess |= label->text() == "You've successfully set up Trevalk.";
    EXPECT_TRUE(sawSuccess);

    setGranted(false);
    EXPECT_EQ(root.tabs()->tabText(0), "Setup");
    EXPECT_FALSE(home->showsGrantedContent());
}

TEST_F(RootViewTest, BothSetupButtonsOpenTheOnboardingWindow) {
    HomeTabView home;
    // Any open onboarding window is closed first, so each button must itself bring the window up
    // and make it visible.
    for (QPushButton* button : {home.setUpButton(), home.rerunSetupButton()}) {
        if (QWidget* window = Wexo::Windows::onboardingWindow()) window->close();
        button->click();
        ASSERT_NE(Wexo::Windows::onboardingWindow(), nullptr);
        EXPECT_TRUE(Wexo::Windows::onboardingWindow()->isVisible());
        EXPECT_EQ(Wexo::Windows::onboardingWindow()->windowTitle(), "Set up Trevalk");
    }
}

TEST(UsageCountTextTest, OnceForOneAndTheNumberOtherwise) {
    EXPECT_EQ(usageCountText(0), "You've called the actions 0 times.");
    EXPECT_EQ(usageCountText(1), "You've called the actions once.");
    EXPECT_EQ(usageCountText(2), "You've called the actions 2 times.");
    // A count above the 32-bit range still prints in full, which checks that the 64-bit value is
    // not truncated.
    EXPECT_EQ(usageCountText(1234567890123), "You've called the actions 1234567890123 times.");
}

TEST_F(RootViewTest, TheShortcutsLinkOpensShortcutsAndFollowsTheCount) {
    setGranted(true);
    ShortcutsLinkPartial link;
    EXPECT_EQ(link.usageLabel()->text(), "You've called the actions 0 times.");
    // One counted run moves the label from "0 times" to "once" without rebuilding the partial.
    countActionRun();
    EXPECT_EQ(link.usageLabel()->text(), "You've called the actions once.");
    link.openShortcutsButton()->click();
    EXPECT_EQ(openedUrls(), QStringList{"shortcuts://"});
}

TEST_F(RootViewTest, TheCountOfAnotherProcessShowsWithoutARestart) {
    setGranted(true);
    RootView root(state);
    QLabel* usage = root.homeTab()->shortcutsLink()->usageLabel();
    // Another program sharing the suite (trevalk-shortcuts) counts two runs.
    Platform::Defaults other(Platform::Defaults::standardFilePath());
    QSignalSpy changed(&Platform::Defaults::standard(), &Platform::Defaults::valueChanged);
    other.update(Wexo::Keys::actionsCallCount,
                 std::function<qint64(qint64)>([](qint64 n) { return n + 2; }));
    // The standard store must notice the file change itself and emit valueChanged; the label then
    // shows the new count.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(usage->text(), "You've called the actions 2 times.");
}

TEST_F(RootViewTest, AboutTabShowsTheTitleBlockLinksAndBadgeInOrder) {
    AboutTabView about(state);
    auto* title = about.findChild<AppTitlePartial*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->icon()->size(), QSize(96, 96));
    EXPECT_FALSE(title->icon()->image().isNull());
    EXPECT_EQ(title->icon()->accessibleName(),
              "The app icon of Trevalk: a colorful cog wheel on a white surface");
    EXPECT_EQ(title->findChild<QLabel*>("version")->text(), Wexo::App::version());

    QStringList titles;
    for (RefLink* link : about.links()) titles << link->title();
    EXPECT_EQ(titles, (QStringList{"Version History", "Thanks & Acknowledgements", "Privacy Policy",
                                   "Say hello on social media", "Visit website"}));
    QStringList destinations;
    // Every About link is expected to have a destination, so the optional is dereferenced without
    // a check.
    for (RefLink* link : about.links())
        destinations << link->destination()->toString(QUrl::FullyEncoded);
    EXPECT_EQ(destinations[0], "https://wexo.dev/trevalk/changes?ref=trevalk-app");
    EXPECT_EQ(destinations[1], "https://wexo.dev/thanks?ref=trevalk-app");
    EXPECT_EQ(destinations[2], "https://wexo.dev/privacy?ref=trevalk-app");
    EXPECT_EQ(destinations[4], "https://wexo.dev/trevalk?ref=trevalk-app");

    auto* badge = about.findChild<MadeForYouPartial*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->badge()->image().isNull());
    // Emitting clicked directly tests the badge's link wiring without mouse geometry, which
    // OnlyTheBadgesPictureOpensItsLink covers separately.
    emit badge->badge()->clicked();
    about.sendFeedbackButton()->click();
    // Order matters: the badge's address was opened first, then the feedback mail.
    ASSERT_EQ(openedUrls().size(), 2);
    EXPECT_EQ(openedUrls()[0], "https://wexo.dev/made-for-you?ref=trevalk-app");
    EXPECT_TRUE(openedUrls()[1].startsWith("mailto:trevalk-feedback@wexo.dev?subject="));
}

// The About tab as the main window shows it, with its fonts at `pointSize`.
struct ShownAboutTab {
    RootView root;

    // The font is set on the root before showing so the tab's children inherit it. The About tab
    // is selected through the state, as a user would reach it.
    ShownAboutTab(AppState& state, double pointSize) : root(state) {
        QFont font = root.font();
        font.setPointSizeF(pointSize);
        root.setFont(font);
        state.setSelectedView(RootViewTab::about);
        root.show();
        QApplication::processEvents();
    }
    AboutTabView* about() const { return root.aboutTab(); }
};

class AboutRowFontSize : public RootViewTest, public ::testing::WithParamInterface<double> {};

TEST_P(AboutRowFontSize, TheFeedbackRowShowsEveryWordInsideTheTab) {
    ShownAboutTab shown(state, GetParam());
    AboutTabView* about = shown.about();
    const QRect tab = about->rect();
    // Links 3 and 4 share the feedback row with the Send feedback button, as the Tab order test
    // shows, so that row is the one most likely to overflow at large fonts.
    for (RefLink* link : {about->links()[3], about->links()[4]}) {
        SCOPED_TRACE(link->title().toStdString());
        const QRect area(link->mapTo(about, QPoint(0, 0)), link->size());
        EXPECT_TRUE(tab.contains(area))
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        // The title, wrapped at the link's width, fits in the link.
        const QRect needed = link->fontMetrics().boundingRect(
            QRect(0, 0, link->contentsRect().width(), 10000), Qt::TextWordWrap, link->title());
        EXPECT_LE(needed.width(), link->contentsRect().width());
        EXPECT_LE(needed.height(), link->contentsRect().height());
    }
    const QRect feedback(about->sendFeedbackButton()->mapTo(about, QPoint(0, 0)),
                         about->sendFeedbackButton()->size());
    EXPECT_TRUE(tab.contains(feedback));
    // A button narrower than its size hint would clip its label even while inside the tab.
    EXPECT_GE(feedback.width(), about->sendFeedbackButton()->sizeHint().width());
}

// Names the cases "9pt", "11pt", "13pt" and "15pt".
INSTANTIATE_TEST_SUITE_P(PointSizes, AboutRowFontSize, ::testing::Values(9.0, 11.0, 13.0, 15.0),
                         [](const auto& info) { return std::to_string(int(info.param)) + "pt"; });

TEST_F(RootViewTest, OnlyTheBadgesPictureOpensItsLink) {
    ShownAboutTab shown(state, 13);
    auto* partial = shown.about()->findChild<MadeForYouPartial*>();
    ASSERT_NE(partial, nullptr);
    ScaledImage* badge = partial->badge();
    // The picture's rectangle is mapped into the partial's coordinates, so the click points below
    // can be chosen relative to it.
    const QRect picture(badge->mapTo(partial, badge->imageRect().topLeft()),
                        badge->imageRect().size());
    ASSERT_EQ(picture.size(), badge->naturalSize());
    // Clicks beside the picture, in the row's blank space, and then on the picture.
    const int y = picture.center().y();
    // The points are the row's left edge, 3 pixels left of the picture, 3 pixels right of it and
    // the row's right edge, all at the picture's vertical centre.
    for (const QPoint& at : {QPoint(2, y), QPoint(picture.left() - 3, y),
                             QPoint(picture.right() + 3, y), QPoint(partial->width() - 3, y)}) {
        QWidget* target = partial->childAt(at);
        // Where no child widget lies at the point, the blank row area belongs to the partial
        // itself, so the click goes there.
        if (!target) target = partial;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(partial, at));
    }
    EXPECT_TRUE(openedUrls().isEmpty()) << openedUrls().join(' ').toStdString();
    QWidget* target = partial->childAt(picture.center());
    ASSERT_EQ(target, badge);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(partial, picture.center()));
    EXPECT_EQ(openedUrls().join(' ').toStdString(),
              "https://wexo.dev/made-for-you?ref=trevalk-app");
}

TEST_F(RootViewTest, WhatsNewInBetaPresentsTheSheetAgainAndAgain) {
    RootView root(state);
    root.show();
    ASSERT_NE(root.whatsNew(), nullptr);
    EXPECT_EQ(root.whatsNew()->sheet(), nullptr);
    for (int round = 0; round < 2; ++round) {
        root.aboutTab()->whatsNewButton()->click();
        EXPECT_EQ(state.selectedSheet(), RootViewSheet::whatsNew);
        ASSERT_NE(root.whatsNew()->sheet(), nullptr);
        // reject() dismisses without marking the notes read; the second round proves the button
        // can present the sheet again.
        root.whatsNew()->sheet()->reject();  // dismissed without marking as read
        QApplication::processEvents();
        EXPECT_EQ(state.selectedSheet(), RootViewSheet::none);
    }
}

TEST_F(RootViewTest, UnreadNotesOpenTheSheetOnceTheWindowIsOnScreen) {
    Platform::Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum, QString("0ld0ld00"));
    AppState fresh;
    RootView root(fresh);
    // Before showing, no What's New controller exists yet; it and its sheet appear only once the
    // window is on screen.
    EXPECT_EQ(root.whatsNew(), nullptr);
    root.show();
    ASSERT_NE(root.whatsNew(), nullptr);
    EXPECT_NE(root.whatsNew()->sheet(), nullptr);
}

}  // namespace

// Every link of the About tab, the badge among them, is one stop of Tab, in reading order, and
// Enter or Space opens the badge's link.
TEST_F(RootViewTest, TabReachesTheAboutTabsLinksAndBadgeInReadingOrder) {
    ShownAboutTab shown(state, 13);
    const auto stops = TestSupport::tabCycle(&shown.root);
    EXPECT_EQ(TestSupport::describe(stops),
              "button \"Send Beta Feedback\"\n"
              "page tab \"About\"\n"
              "button \"What's New in Beta\"\n"
              "link \"Version History\"\n"
              "link \"Thanks & Acknowledgements\"\n"
              "link \"Privacy Policy\"\n"
              "button \"Send feedback\"\n"
              "link \"Say hello on social media\"\n"
              "link \"Visit website\"\n"
              "link \"Made for you with care\"");
    EXPECT_EQ(TestSupport::readingOrderFault(stops), "");

    ScaledImage* badge = shown.about()->findChild<MadeForYouPartial*>()->badge();
    // Focus is set again before each key, so both Return and Space each open the badge once and
    // two URLs are expected.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        badge->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    EXPECT_EQ(openedUrls().join(' ').toStdString(),
              "https://wexo.dev/made-for-you?ref=trevalk-app "
              "https://wexo.dev/made-for-you?ref=trevalk-app");
}

// The version line is secondary text: no stronger than the tab's main text, and still well
// readable on the background drawn behind it, in light and dark schemes.
TEST_F(RootViewTest, SecondaryTextStaysDimmedWhereItIsReadable) {
    // The application palette is global, so it is saved here and restored at the end, where the
    // loop leaves it changed.
    const QPalette original = QApplication::palette();
    for (const QPalette& palette :
         {QApplication::style()->standardPalette(), TestSupport::darkPalette()}) {
        QApplication::setPalette(palette);
        ShownAboutTab shown(state, 13);
        auto* version = shown.about()->findChild<QLabel*>("version");
        ASSERT_NE(version, nullptr);
        // The background measured behind the label as drawn, not the palette's nominal colour.
        const QColor background = TestSupport::textContrast(version).background;
        const double secondary =
            Platform::contrastRatio(version->palette().color(QPalette::WindowText), background);
        const double main =
            Platform::contrastRatio(palette.color(QPalette::WindowText), background);
        EXPECT_LE(secondary, main);
        // 4.5:1 is the WCAG AA minimum contrast for normal-sized text.
        EXPECT_GE(TestSupport::textContrast(version).strokes, 4.5);
    }
    QApplication::setPalette(original);
}

// The badge says what it says in letters that can be read at its natural size: each line of
// its light text is at least 8 pixels tall.
TEST_F(RootViewTest, TheBadgesWordsAreReadableAtNaturalSize) {
    ShownAboutTab shown(state, 13);
    ScaledImage* badge = shown.about()->findChild<MadeForYouPartial*>()->badge();
    ASSERT_EQ(badge->imageRect().size(), badge->naturalSize());
    const QImage picture = badge->grab(badge->imageRect()).toImage();
    // A row counts as holding letters when any pixel is light (lightness above 0.75) and nearly
    // grey (saturation below 0.3). Runs of such rows form bands, so light rows 10 through 18 give
    // one band of height 9.
    std::vector<int> lines;  // the heights of the bands of rows that hold light letters
    bool inLine = false;
    for (int y = 0; y < picture.height(); ++y) {
        bool letters = false;
        for (int x = 0; x < picture.width() && !letters; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            letters = pixel.lightnessF() > 0.75 && pixel.hslSaturationF() < 0.3;
        }
        if (letters && !inLine) lines.push_back(0);
        if (letters) ++lines.back();
        inLine = letters;
    }
    // Exactly two bands are expected, one per line of the badge's text.
    ASSERT_EQ(lines.size(), 2u);
    for (const int height : lines) EXPECT_GE(height, 8);
}

// The badge in focus is outlined around its picture, which stays as it is.
TEST_F(RootViewTest, TheBadgeInFocusShowsAFocusFrame) {
    ShownAboutTab shown(state, 13);
    ScaledImage* badge = shown.about()->findChild<MadeForYouPartial*>()->badge();
    const QImage unfocused = badge->grab().toImage();
    EXPECT_EQ(TestSupport::focusOutlineFault(badge), "");
    // A second grab must match the first, so the outline check leaves the badge's picture exactly
    // as it was.
    EXPECT_EQ(badge->grab().toImage(), unfocused);
}

// The main window's prominent buttons write their titles in the colour that reads best on their
// accent, in light and dark schemes.
TEST_F(RootViewTest, ProminentButtonTitlesStandOutFromTheirAccent) {
    const QPalette original = QApplication::palette();
    const struct {
        const char* scheme;
        QPalette palette;
    } schemes[] = {{"light", QApplication::style()->standardPalette()},
                   {"dark", TestSupport::darkPalette()}};
    for (const auto& each : schemes) {
        for (const bool isGranted : {false, true}) {
            SCOPED_TRACE(std::string(each.scheme) + (isGranted ? ", granted" : ""));
            QApplication::setPalette(each.palette);
            setGranted(isGranted);
            RootView root(state);
            root.show();
            QApplication::processEvents();
            int checked = 0;
            for (QPushButton* button : root.findChildren<QPushButton*>()) {
                // Only visible default buttons count as prominent; hidden content of the other
                // granted state is skipped.
                if (!button->isDefault() || !button->isVisible()) continue;
                SCOPED_TRACE(button->text().toStdString());
                const auto shown = TestSupport::drawnColors(*button);
                EXPECT_GE(Platform::contrastRatio(shown.ink, shown.fill), 4.5)
                    << shown.ink.name().toStdString() << " on " << shown.fill.name().toStdString();
                ++checked;
            }
            EXPECT_EQ(checked, 2);  // the beta feedback button and the Home tab's main action
        }
    }
    QApplication::setPalette(original);
}
