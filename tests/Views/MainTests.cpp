// The application type wires the main window to the update manager; it stands above the views,
// so its tests run here, with a widget application.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include "App/DefaultsKeys.h"
#include "App/Main.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Update/LocalHttpServer.h"
#include "Platform/Update/TestFeed.h"
#include "Platform/Update/Updater.h"

namespace {

using Platform::LogLevel;

// A literal ampersand in a menu action's text is written doubled, so titles are compared with each
// "&&" reduced to "&".
QAction* item(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions())
        if (QString(action->text()).replace("&&", "&") == title) return action;
    return nullptr;
}

class MainTest : public ::testing::Test {
protected:
    // Marks the current what's-new tag as seen and serves a feed offering "46"; the first test
    // expects this to show up as an available update.
    void SetUp() override {
        Platform::Defaults::standard().set(Wexo::Keys::seenWhatsNewWithChecksum,
                                           currentWhatsNewTag);
        server.respond("/trevalk-beta/appcast.xml", {200, feedWith("46")});
    }

    LocalHttpServer server;
    AppState state;
    // The server is declared before the update manager, so it exists when its URL is read here.
    AppUpdateManager updates{server.url("/trevalk-beta/appcast.xml").toString(),
                             Platform::UpdaterHost{"45", "12"}, &state};
    Platform::LogCapture log;
};

TEST_F(MainTest, CheckForUpdatesRunsTheUpdateManagersCheck) {
    Main app;
    const std::unique_ptr<MainWindow> window = app.body(updates);
    QAction* check = item(window->applicationMenu(), "Check for Updates …");
    ASSERT_NE(check, nullptr);
    // No updater controller exists before the first check; triggering the menu item creates it.
    EXPECT_FALSE(updates.hasUpdaterController());

    check->trigger();
    ASSERT_TRUE(updates.hasUpdaterController());
    QSignalSpy finished(&updates.updaterController().updater(), &Platform::Updater::checkFinished);
    // Waits up to ten seconds for the check to finish before reading the log, the requests and the
    // state.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(log.messages(LogLevel::info, "AppUpdateManager"),
              std::vector<QString>{"Checking Appcast on demand"});
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/trevalk-beta/appcast.xml");
    EXPECT_TRUE(state.isAppUpdateAvailable());
}

TEST_F(MainTest, ClosingTheMainWindowEndsTheProgram) {
    // The program ends with its last window, as programs on this platform do.
    for (QWidget* other : QApplication::topLevelWidgets()) other->hide();
    server.respond("/trevalk-beta/appcast.xml", {200, feedWith("45")});
    Main app;
    const std::unique_ptr<MainWindow> window = app.body(updates);
    window->show();
    // Starts true; the ten-second timer sets it false and quits only if closing the window has not
    // already ended exec.
    bool ended = true;
    // The zero-delay close runs only once exec has started its event loop.
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    QTimer::singleShot(10000, qApp, [&] {
        ended = false;
        QApplication::quit();
    });
    QApplication::exec();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
