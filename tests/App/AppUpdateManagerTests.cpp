/*
 * Checks that an update manager pointed at a local HTTP server turns appcast check results into
 * the shared app state and its log. Each fixture test serves a feed at the appcast path and starts
 * a check the user asked for. It waits for the updater's checkFinished signal before it inspects
 * AppState, the captured log messages and the server's requests. The fixture's members build in
 * declaration order, so the server and state exist before the manager reads the server's URL and
 * the state's address.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "App/AppState.h"
#include "App/AppUpdateManager.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Update/LocalHttpServer.h"
#include "Platform/Update/TestFeed.h"
#include "Platform/Update/Updater.h"

namespace {

using Platform::LogLevel;

class AppUpdateManagerTest : public ::testing::Test {
protected:
    // A check the user asks for, run to its end.
    void checkWith(LocalHttpServer::Response response) {
        // The path must match the one the manager's feed URL is built from below, so that the
        // check fetches this response.
        server.respond("/trevalk-beta/appcast.xml", std::move(response));
        // The spy exists before the check starts, so a finish signal sent while checkForUpdates
        // runs is still counted.
        QSignalSpy finished(&manager.updaterController().updater(),
                            &Platform::Updater::checkFinished);
        manager.checkForUpdates(nullptr);
        // A failed ASSERT in a helper only returns from the helper, so the calling test goes on
        // after a timeout of ten seconds.
        ASSERT_TRUE(finished.wait(10000));
    }

    LocalHttpServer server;
    AppState state;
    // The host build is 45, so a feed offering 46 is newer and one offering 45 is not.
    AppUpdateManager manager{server.url("/trevalk-beta/appcast.xml").toString(),
                             Platform::UpdaterHost{"45", "12", "x86_64", "en"}, &state};
    Platform::LogCapture log;
};

// With no feed URL and no host given, the manager uses the build's default feed; its controller is
// made on first access, is the same object on every later access, and has not been started.
TEST(AppUpdateManagerDefaultsTest, NamesTheBuildsFeedAndMakesItsControllerUnstarted) {
    AppState state;
    AppUpdateManager manager(std::nullopt, std::nullopt, &state);
    EXPECT_EQ(manager.feedURLString(), "https://downloads.wexo.dev/trevalk-beta/appcast.xml");
    EXPECT_FALSE(manager.hasUpdaterController());
    Platform::StandardUpdaterController& controller = manager.updaterController();
    EXPECT_EQ(&manager.updaterController(), &controller);
    EXPECT_FALSE(controller.updater().isStarted());
}

TEST_F(AppUpdateManagerTest, ANewerBuildMakesAnUpdateAvailableAndNoneTakesItBack) {
    checkWith({200, feedWith("46")});
    EXPECT_TRUE(state.isAppUpdateAvailable());
    EXPECT_EQ(log.messages(LogLevel::info, "AppUpdateManager"),
              std::vector<QString>{"Checking Appcast on demand"});
    EXPECT_EQ(log.messages(LogLevel::debug, "AppUpdateManager"),
              (std::vector<QString>{"didFinishLoading", "didFindValidUpdate"}));

    // A feed at the running build clears the flag set by the previous check; two checks make
    // exactly two requests.
    checkWith({200, feedWith("45")});
    EXPECT_FALSE(state.isAppUpdateAvailable());
    EXPECT_EQ(log.messages(LogLevel::debug, "AppUpdateManager").back(), "No new version available");
    EXPECT_EQ(server.requests().size(), 2u);
}

// After an update has been found, a truncated feed and an HTTP 500 each fail the check; the flag
// stays set, the manager logs nothing more at debug level, and the updater logs two failures.
TEST_F(AppUpdateManagerTest, ABrokenFeedIsLoggedAndChangesNothing) {
    checkWith({200, feedWith("46")});
    ASSERT_TRUE(state.isAppUpdateAvailable());
    const size_t debugBefore = log.messages(LogLevel::debug, "AppUpdateManager").size();

    checkWith({200, "<rss><channel><item>"});
    EXPECT_TRUE(state.isAppUpdateAvailable());
    checkWith({500, "down"});
    EXPECT_TRUE(state.isAppUpdateAvailable());
    EXPECT_EQ(log.messages(LogLevel::debug, "AppUpdateManager").size(), debugBefore);
    int failures = 0;
    for (const QString& message : log.messages(LogLevel::error, "Updater"))
        failures += message.startsWith("Update check failed") ? 1 : 0;
    EXPECT_EQ(failures, 2);
}

TEST_F(AppUpdateManagerTest, AHostileFeedIsABrokenFeedThatStoresTheCheckTime) {
    const QByteArray item = "<item><sparkle:version>47</sparkle:version><description>";
    const QByteArray feedStart =
        "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>";
    // The entity row declares a 4000-character entity and references it 20000 times, which would
    // expand to 80,000,000 characters; the other row nests 100000 elements.
    const std::pair<const char*, QByteArray> hostile[] = {
        {"deep nesting", feedStart + item + QByteArray("<p>").repeated(100'000) + "x" +
                             QByteArray("</p>").repeated(100'000) +
                             "</description></item></channel></rss>"},
        {"entity amplification", "<!DOCTYPE rss [<!ENTITY a \"" + QByteArray(4000, 'a') + "\">]>" +
                                     feedStart + item + QByteArray("&a;").repeated(20'000) +
                                     "</description></item></channel></rss>"},
    };
    for (const auto& [name, feed] : hostile) {
        checkWith({200, feedWith("46")});
        ASSERT_TRUE(state.isAppUpdateAvailable());
        // Setting the stored check time to 1 lets the check below prove that it rewrote it.
        Platform::Defaults::standard().set(Platform::Updater::lastCheckTimeKey, qint64{1});

        // Only errors logged after this count belong to this row's check.
        const size_t errorsBefore = log.messages(LogLevel::error, "Updater").size();
        checkWith({200, feed});
        EXPECT_TRUE(state.isAppUpdateAvailable()) << name;
        const auto errors = log.messages(LogLevel::error, "Updater");
        EXPECT_TRUE(std::any_of(errors.begin() + errorsBefore, errors.end(), [](const QString& m) {
            return m.startsWith("Update check failed") && m.contains("could not be read");
        })) << name;
        // Even a feed that could not be read stores the time of the check, here within the last
        // minute.
        EXPECT_GT(Platform::Defaults::standard().get(Platform::Updater::lastCheckTimeKey),
                  QDateTime::currentSecsSinceEpoch() - 60)
            << name;
    }
}

}  // namespace
