/*
 * Builds MainWindow over an AppState and checks its name, title, fixed size and registration, then
 * every menu item by item. Menu items are triggered with URL opening sent to a recording opener,
 * so the tests compare the addresses that were opened, in order. The update commands are observed
 * with QSignalSpy on the window's signals, because the window itself only emits them. titles() and
 * item() read action texts with doubled ampersands reduced to single ones.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <memory>

#include "App/AppState.h"
#include "App/DefaultsKeys.h"
#include "Core/Services/WexoApp.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Workspace/UrlOpener.h"
#include "Views/MainWindow.h"
#include "Views/RootView.h"
#include "Views/WexoWindows.h"

namespace {

// A menu's item titles as shown, separators as "-".
QStringList titles(QMenu* menu) {
    QStringList result;
    for (QAction* item : menu->actions())
        result << (item->isSeparator() ? QString("-") : QString(item->text()).replace("&&", "&"));
    return result;
}

QAction* item(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions())
        if (QString(action->text()).replace("&&", "&") == title) return action;
    return nullptr;
}

class MainWindowTest : public ::testing::Test {
protected:
    // Marks the current what's-new tag as seen and installs the recording opener before each
    // window is built.
    void SetUp() override {
        Platform::Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum,
                                           currentWhatsNewTag);
        Platform::setUrlOpener(opener);
    }
    void TearDown() override { Platform::setUrlOpener(nullptr); }
    QStringList openedUrls() const {
        QStringList urls;
        // FullyEncoded keeps escapes such as %20 in the strings, as the mail address check
        // expects.
        for (const QUrl& url : opener->openedUrls()) urls << url.toString(QUrl::FullyEncoded);
        return urls;
    }

    std::shared_ptr<Platform::RecordingUrlOpener> opener =
        std::make_shared<Platform::RecordingUrlOpener>();
    AppState state;
};

TEST_F(MainWindowTest, IsTheMainWindowTitledWithTheNameAndSizedToItsContent) {
    MainWindow window(state);
    EXPECT_EQ(window.objectName(), "main");
    EXPECT_EQ(window.windowTitle(), Wexo::App::name());
    window.show();
    QApplication::processEvents();
    // Equal minimum and maximum sizes mean the window cannot be resized, and its width comes from
    // its content (at least 450 pixels).
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_GE(window.centralWidget()->width(), 450);
    // While it exists, the window is the one mainAppWindow reports.
    EXPECT_EQ(Wexo::Windows::mainAppWindow(), &window);
}

TEST_F(MainWindowTest, TheMenusHoldTheirItemsInOrder) {
    MainWindow window(state);
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"Trevalk", "File", "Window", "Help"}));
    // No settings item; "Check for Updates …" right after the application information.
    EXPECT_EQ(titles(window.applicationMenu()),
              (QStringList{"About Trevalk", "Check for Updates …", "-", "Quit Trevalk"}));
    // No new-window item.
    EXPECT_EQ(titles(window.fileMenu()), QStringList{"Close Window"});
    EXPECT_EQ(titles(window.windowMenu()), QStringList{"Show main window"});
    EXPECT_EQ(titles(window.helpMenu()),
              (QStringList{"Open System Settings → Privacy & Security → Accessibility",
                           "Open System Settings → Privacy & Security → Automation", "-",
                           "Visit website", "Visit Actions Library", "Visit Workflow Library", "-",
                           "Version history / Changelog", "-", "Send feedback or bug reports"}));
}

TEST_F(MainWindowTest, HelpItemsOpenThePanesWithoutAndThePagesWithTheReferral) {
    MainWindow window(state);
    // Triggers every non-separator item in menu order; the seven items produce seven addresses in
    // that same order.
    for (QAction* action : window.helpMenu()->actions())
        if (!action->isSeparator()) action->trigger();
    const QStringList urls = openedUrls();
    ASSERT_EQ(urls.size(), 7);
    // The two settings-pane addresses carry no ref query, while the four web pages and the
    // feedback mail all end with ref=trevalk-app.
    EXPECT_EQ(urls[0],
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
    EXPECT_EQ(urls[1],
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation");
    EXPECT_EQ(urls[2], "https://wexo.dev/trevalk?ref=trevalk-app");
    EXPECT_EQ(urls[3], "https://wexo.dev/trevalk/actions?ref=trevalk-app");
    EXPECT_EQ(urls[4], "https://wexo.dev/trevalk/workflows?ref=trevalk-app");
    EXPECT_EQ(urls[5], "https://wexo.dev/trevalk/changes?ref=trevalk-app");
    EXPECT_TRUE(urls[6].startsWith("mailto:trevalk-feedback@wexo.dev?subject=Trevalk%20feedback"));
    EXPECT_TRUE(urls[6].endsWith("&ref=trevalk-app"));
}

TEST_F(MainWindowTest, ShowMainWindowBringsTheClosedWindowBack) {
    MainWindow window(state);
    window.show();
    window.close();
    ASSERT_FALSE(window.isVisible());
    // The window must still exist, because close only hides it and the menu item shows it again.
    item(window.windowMenu(), "Show main window")->trigger();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, ShowMainWindowDoesNothingWithoutAMainWindow) {
    // No window is alive in this test, since earlier tests' windows were destroyed at their end.
    ASSERT_EQ(Wexo::Windows::mainAppWindow(), nullptr);
    showMainWindow();  // nothing to show, nothing happens
    EXPECT_EQ(Wexo::Windows::mainAppWindow(), nullptr);
}

TEST_F(MainWindowTest, TheUpdateCommandsAreSignalledForTheProgramToWire) {
    MainWindow window(state);
    // Showing, hiding and showing again emits contentFirstAppeared only once.
    QSignalSpy appeared(&window, &MainWindow::contentFirstAppeared);
    QSignalSpy check(&window, &MainWindow::checkForUpdatesRequested);
    window.show();
    window.hide();
    window.show();
    EXPECT_EQ(appeared.count(), 1);
    item(window.applicationMenu(), "Check for Updates …")->trigger();
    EXPECT_EQ(check.count(), 1);
}

}  // namespace
