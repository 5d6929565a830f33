/*
 * Checks that every window of the shell stays legible: text contrast, visible focus, underlined
 * links and space between button titles and frames. The fixture lists the windows as factories,
 * and forEachWindow builds each one afresh under the light palette and then the dark one, shows
 * it, makes it active and processes events before running a check on it. SetUp records URL opens
 * instead of carrying them out and sets the action count the home tab shows. TearDown puts back
 * the palette captured when the fixture was made, removes the URL opener and resets the
 * assistive-access default.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <functional>
#include <memory>

#include "App/AppState.h"
#include "App/DefaultsKeys.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Update/Appcast.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/RefLink.h"
#include "Views/WhatsNewSheetView.h"
#include "support/DarkPalette.h"
#include "support/gui/Legibility.h"
#include "support/views/WindowStates.h"

namespace {

// Every window of the shell in each of its states, in light and dark palettes.
class WindowLegibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setUrlOpener(std::make_shared<Platform::RecordingUrlOpener>());
        // A fixed count of two gives the home tab the same content in every run.
        Platform::Defaults::standard().set(Wexo::Keys::actionsCallCount, qint64(2));
    }
    void TearDown() override {
        QApplication::setPalette(original_);
        Platform::setUrlOpener(nullptr);
        // Windows that grant access can change this default, so it is reset for the tests that
        // follow.
        Platform::Defaults::standard().set(Wexo::Keys::isAssistiveAccessGranted, false);
    }

    struct Window {
        std::string name;
        // Builds a new window on each call, so nothing carries over from one palette pass to the
        // next.
        std::function<std::unique_ptr<QWidget>()> make;
    };

    // A newer release with its notes, offered to the running "1.2 (45)".
    static Platform::AppcastItem newerRelease() {
        Platform::AppcastItem item;
        item.version = "46";
        item.shortVersionString = "1.3";
        item.infoUrl = QUrl("https://downloads.example.test/trevalk/1.3");
        item.itemDescription = "<h2>New</h2><ul><li>Faster menus</li></ul>";
        return item;
    }

    std::vector<Window> windows() {
        // The main window is listed once with the last argument false, named Setup, and on each
        // tab with it true; the onboarding steps are listed with their second argument false or
        // true, the true cases named granted from step 2 on.
        return {
            {"main window, Setup",
             [this] { return TestSupport::mainWindow(state_, RootViewTab::home, false); }},
            {"main window, Home",
             [this] { return TestSupport::mainWindow(state_, RootViewTab::home, true); }},
            {"main window, Settings",
             [this] { return TestSupport::mainWindow(state_, RootViewTab::settings, true); }},
            {"main window, Docs",
             [this] { return TestSupport::mainWindow(state_, RootViewTab::docsLinks, true); }},
            {"main window, About",
             [this] { return TestSupport::mainWindow(state_, RootViewTab::about, true); }},
            {"What's New", [this] { return std::make_unique<WhatsNewSheetView>(state_); }},
            {"onboarding step 1", [] { return TestSupport::onboardingStep(1, false); }},
            {"onboarding step 2", [] { return TestSupport::onboardingStep(2, false); }},
            {"onboarding step 2, granted", [] { return TestSupport::onboardingStep(2, true); }},
            {"onboarding step 3", [] { return TestSupport::onboardingStep(3, true); }},
            {"update found", [] { return TestSupport::updateDialog("1.2 (45)", newerRelease()); }},
            {"up to date", [] { return TestSupport::updateDialog("1.2 (45)", std::nullopt); }},
        };
    }

    // Runs `check` on every window, shown and active, in both palettes.
    void forEachWindow(const std::function<void(QWidget& window)>& check) {
        const struct {
            const char* name;
            QPalette palette;
        } schemes[] = {{"light", QApplication::style()->standardPalette()},
                       {"dark", TestSupport::darkPalette()}};
        for (const auto& scheme : schemes) {
            // The palette is set before any window of this pass is made, so every window is built
            // in the scheme it is checked in.
            QApplication::setPalette(scheme.palette);
            for (const Window& each : windows()) {
                SCOPED_TRACE(each.name + ", " + scheme.name);
                std::unique_ptr<QWidget> window = each.make();
                window->show();
                // Activating the window means colours and focus are checked as they look in an
                // active window.
                QApplication::setActiveWindow(window.get());
                QApplication::processEvents();
                check(*window);
            }
        }
    }

    AppState state_;
    // Captured when the fixture is made, before any scheme is applied, so TearDown can restore it.
    const QPalette original_ = QApplication::palette();
};

// Every text, link and button title stands out from what is drawn behind it by at least 4.5:1,
// measured on the drawn letters.
TEST_F(WindowLegibilityTest, EveryTextIsReadable) {
    forEachWindow([](QWidget& window) {
        for (QWidget* widget : TestSupport::textWidgets(&window)) {
            const TestSupport::TextContrast shown = TestSupport::textContrast(widget);
            // A widget that draws no letters reports 0 and is skipped rather than failed.
            if (shown.strokes == 0) continue;  // nothing drawn (an empty text block)
            // 4.5:1 is the WCAG minimum contrast ratio for normal-size text; the failure names the
            // widget and the background colour it was measured on.
            EXPECT_GE(shown.strokes, 4.5) << TestSupport::widgetName(widget) << " on "
                                          << shown.background.name().toStdString();
        }
    });
}

// Every control that Tab reaches shows an outline when it has the focus.
TEST_F(WindowLegibilityTest, FocusIsVisibleOnEveryControl) {
    forEachWindow([](QWidget& window) {
        for (QWidget* widget : TestSupport::focusableWidgets(&window))
            EXPECT_EQ(TestSupport::focusOutlineFault(widget), "")
                << TestSupport::widgetName(widget);
    });
}

// Links, those that are buttons among them, are drawn underlined.
TEST_F(WindowLegibilityTest, LinksAreUnderlined) {
    forEachWindow([](QWidget& window) {
        std::vector<QWidget*> links;
        for (RefLink* link : window.findChildren<RefLink*>()) links.push_back(link);
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->isFlat()) links.push_back(button);
        for (QWidget* link : links) {
            // Those on screen, whole.
            if (!link->isVisible() || TestSupport::visibleRect(link).size() != link->size())
                continue;
            EXPECT_TRUE(TestSupport::drawsUnderline(link)) << TestSupport::widgetName(link);
        }
    });
}

// Button titles keep clear of the button's edge.
TEST_F(WindowLegibilityTest, ButtonTitlesKeepClearOfTheirFrame) {
    forEachWindow([](QWidget& window) {
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            // Hidden buttons draw no title and flat ones are checked as links, so both are left
            // out.
            if (!button->isVisible() || button->isFlat()) continue;
            // Needs at least 4 pixels between the title and the frame.
            EXPECT_GE(TestSupport::textGapToFrame(button), 4) << TestSupport::widgetName(button);
        }
    });
}

}  // namespace
