#include <gtest/gtest.h>

#include <QSignalSpy>

#include "App/AppState.h"
#include "App/AppUpdateManager.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Update/LocalHttpServer.h"
#include "Platform/Update/Updater.h"

namespace {

using Platform::LogLevel;

QByteArray feedWithBuild(const QByteArray& build) {
    return R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
  <item><sparkle:version>)" +
           build + R"(</sparkle:version><sparkle:shortVersionString>1.0</sparkle:shortVersionString>
    <enclosure url="https://downloads.example.test/Trevalk.zip" length="1" type="application/zip"/>
  </item>
</channel></rss>)";
}

class AppUpdateManagerTest : public ::testing::Test {
protected:
    // A check the user asks for, run to its end.
    void checkWith(LocalHttpServer::Response response) {
        server.respond("/trevalk-beta/appcast.xml", std::move(response));
        QSignalSpy finished(&manager.updaterController().updater(),
                            &Platform::Updater::checkFinished);
        manager.checkForUpdates(nullptr);
        ASSERT_TRUE(finished.wait(10000));
    }

    LocalHttpServer server;
    AppState state;
    AppUpdateManager manager{server.url("/trevalk-beta/appcast.xml").toString(),
                             Platform::UpdaterHost{"45", "12"}, &state};
    Platform::LogCapture log;
};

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
    checkWith({200, feedWithBuild("46")});
    EXPECT_TRUE(state.isAppUpdateAvailable());
    EXPECT_EQ(log.messages(LogLevel::info, "AppUpdateManager"),
              std::vector<QString>{"Checking Appcast on demand"});
    EXPECT_EQ(log.messages(LogLevel::debug, "AppUpdateManager"),
              (std::vector<QString>{"didFinishLoading", "didFindValidUpdate"}));

    checkWith({200, feedWithBuild("45")});
    EXPECT_FALSE(state.isAppUpdateAvailable());
    EXPECT_EQ(log.messages(LogLevel::debug, "AppUpdateManager").back(), "No new version available");
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(AppUpdateManagerTest, ABrokenFeedIsLoggedAndChangesNothing) {
    checkWith({200, feedWithBuild("46")});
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

}  // namespace
