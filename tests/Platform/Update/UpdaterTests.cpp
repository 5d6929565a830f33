/*
 * Drives Updater end to end against a local HTTP server, with a recording delegate and user driver
 * in place of the application and its interface. Each test serves a feed, builds an Updater,
 * starts a check and waits on checkFinished. It then compares the ordered delegate callbacks, the
 * driver's shown lines and the last logged error. Scheduling tests install a ManualClock with
 * Platform::setClock and seed the stored last-check time in Defaults, so interval arithmetic is
 * checked without real waiting. The size, attribute, redirect and deadline tests pin down which
 * inputs end in a logged failure instead of an offer.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonValue>
#include <QSignalSpy>
#include <QSslSocket>

#include "DecompressionBomb.h"
#include "HostileHttpServer.h"
#include "LocalHttpServer.h"
#include "Platform/Clock/ManualClock.h"
#include "Platform/Defaults/Defaults.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Update/FeedXmlReader.h"
#include "Platform/Update/StandardUpdaterController.h"
#include "Platform/Update/UpdateUserDriver.h"
#include "Platform/Update/Updater.h"
#include "Platform/Update/UpdaterDelegate.h"
#include "RedirectChains.h"
#include "TestFeed.h"

namespace {

using namespace std::chrono_literals;
using Platform::LogLevel;
using Platform::Updater;

// Acts as both the logic delegate and the interface delegate. The feed address and channel set
// come from its public fields, and each callback appends one line to calls so tests can compare
// the exact order of events; found keeps the last valid update so its URLs can be inspected
// afterwards.
class RecordingDelegate : public Platform::UpdaterDelegate,
                          public Platform::UpdaterUserInterfaceDelegate {
public:
    // An empty optional means no feed address is supplied, which the refusal test uses through
    // reset() to reach the "no update feed address" failure.
    std::optional<QString> feed;
    QSet<QString> channels;
    QStringList calls;
    std::optional<Platform::AppcastItem> found;

    std::optional<QString> feedURLString() override { return feed; }
    QSet<QString> allowedChannels() override { return channels; }
    void didFinishLoadingAppcast(const Platform::Appcast& appcast) override {
        // The item count in the line tells a feed that parsed with items from one that parsed
        // empty; a feedWith feed gives "loaded 1 items".
        calls << QStringLiteral("loaded %1 items").arg(appcast.items.size());
    }
    void didFindValidUpdate(const Platform::AppcastItem& item) override {
        calls << "found " + item.version;
        found = item;
    }
    void didNotFindUpdate() override { calls << "none"; }
    // The " (asked)" suffix marks a user-initiated check, so "will show 46 (asked)" and "will show
    // 46" tell checkForUpdates apart from a background or scheduled check.
    void willShowUpdate(const Platform::AppcastItem& item, bool userInitiated) override {
        calls
            << QStringLiteral("will show %1%2").arg(item.version, userInitiated ? " (asked)" : "");
    }
};

// Records what the user would be shown; showUpdateFound uses displayVersion rather than version,
// so an item with build 46 and display version 1.3 appears as "update 1.3".
class RecordingDriver : public Platform::UpdateUserDriver {
public:
    QStringList shown;
    void showUpdateFound(const Platform::AppcastItem& item, bool userInitiated) override {
        shown << QStringLiteral("update %1%2")
                     .arg(item.displayVersion(), userInitiated ? " (asked)" : "");
    }
    void showUpdateNotFound() override { shown << "up to date"; }
    void showUpdaterError(const QString& message) override { shown << "error: " + message; }
};

class UpdaterTest : public ::testing::Test {
protected:
    // Clears the stored last-check time so every test starts as never checked, installs the manual
    // clock so scheduled time moves only on advance(), and points the feed at the local server.
    void SetUp() override {
        Platform::Defaults::standard().setValue(Updater::lastCheckTimeKey.name, QJsonValue());
        Platform::setClock(clock);
        delegate.feed = server.url("/trevalk-beta/appcast.xml").toString();
    }
    // Clears the installed clock so the fixture's ManualClock is not left in use once the fixture
    // is gone.
    void TearDown() override { Platform::setClock(nullptr); }

    // The build string is compared against each feed item's version: with the default "45", an
    // item "46" is newer and an item "45" is not.
    std::unique_ptr<Updater> makeUpdater(const QString& build = "45") {
        return std::make_unique<Updater>(Platform::UpdaterHost{build, "12", "x86_64", "en"},
                                         &delegate, &delegate, driver);
    }
    void serveFeed(LocalHttpServer::Response response) {
        server.respond("/trevalk-beta/appcast.xml", std::move(response));
    }
    // Runs a check that goes to the network and waits for its end.
    static void awaitCheck(Updater& updater, const std::function<void()>& start) {
        // The spy is attached before start() so a check that finishes before returning, such as a
        // refused address or a joined check, is still counted; it waits, up to ten seconds, only
        // when nothing was emitted yet.
        QSignalSpy finished(&updater, &Updater::checkFinished);
        start();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(10'000));
        }
    }
    // A user's check of the feed: the update is offered when the feed is within its bounds,
    // otherwise the check fails and the log says which bound it passed.
    void expectFeedReadOrRefused(const QByteArray& feed, bool withinBounds,
                                 const QString& refusal) {
        // Cleared first because this helper runs in a loop and inspects the first shown line.
        driver->shown.clear();
        serveFeed({200, feed});
        auto updater = makeUpdater();
        awaitCheck(*updater, [&] { updater->checkForUpdates(); });
        if (withinBounds) {
            EXPECT_EQ(driver->shown, QStringList({"update 1.3 (asked)"}));
        } else {
            // Only the prefix is compared because the user-facing text is the same for every
            // failure; the specific reason is checked in the log instead.
            EXPECT_EQ(driver->shown.value(0).left(6), "error:");
            EXPECT_TRUE(log.messages(LogLevel::error, "Updater").back().contains(refusal));
        }
    }
    // The user's check failed with a word to the user, and the log line says why.
    void expectCheckFailed(const char* name, const char* logged) const {
        EXPECT_EQ(driver->shown,
                  QStringList({"error: Could not check for updates. Please try again later."}))
            << name;
        // The last error is used because earlier rows of a loop leave their own lines in the
        // captured log.
        const auto errors = log.messages(LogLevel::error, "Updater");
        ASSERT_FALSE(errors.empty()) << name;
        EXPECT_TRUE(errors.back().contains(logged)) << name << ": " << errors.back().toStdString();
    }
    void storeLastCheck(std::chrono::seconds ago) {
        Platform::Defaults::standard().set(Updater::lastCheckTimeKey,
                                           QDateTime::currentSecsSinceEpoch() - ago.count());
    }
    // True when actual is at most expected and less than 3 s below it, allowing for wall time
    // spent during the test; with 24h expected, 23:59:58 passes and 24:00:01 fails.
    static bool near(std::optional<std::chrono::milliseconds> actual,
                     std::chrono::milliseconds expected) {
        return actual && *actual <= expected && *actual > expected - 3s;
    }

    // The same object is handed to Platform::setClock in SetUp, so advance() here moves the time
    // the Updater reads.
    std::shared_ptr<Platform::ManualClock> clock = std::make_shared<Platform::ManualClock>();
    LocalHttpServer server;
    RecordingDelegate delegate;
    // Held by shared pointer because the Updater and the standard driver setting take the same
    // driver.
    std::shared_ptr<RecordingDriver> driver = std::make_shared<RecordingDriver>();
    Platform::LogCapture log;
};

TEST_F(UpdaterTest, FindsANewerBuildOnTheFeed) {
    serveFeed({200, feedWith("46", "1.3")});
    auto updater = makeUpdater("45");
    awaitCheck(*updater, [&] { updater->checkForUpdates(); });

    // The feed is reported as loaded before the update is found, and found before it is shown.
    EXPECT_EQ(delegate.calls, QStringList({"loaded 1 items", "found 46", "will show 46 (asked)"}));
    EXPECT_EQ(driver->shown, QStringList({"update 1.3 (asked)"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/trevalk-beta/appcast.xml");
    ASSERT_TRUE(updater->lastUpdateCheckDate().has_value());
    // The check date follows the wall clock rather than the ManualClock, so it is compared with
    // the current UTC time within two seconds.
    EXPECT_LE(std::abs(updater->lastUpdateCheckDate()->secsTo(QDateTime::currentDateTimeUtc())), 2);
}

TEST_F(UpdaterTest, ReportsNoUpdateWhenTheFeedHasNothingNewer) {
    serveFeed({200, feedWith("45", "1.2")});
    auto updater = makeUpdater("45");
    awaitCheck(*updater, [&] { updater->checkForUpdates(); });
    EXPECT_EQ(delegate.calls, QStringList({"loaded 1 items", "none"}));
    EXPECT_EQ(driver->shown, QStringList({"up to date"}));

    // A check nobody asked for shows nothing when there is nothing new.
    awaitCheck(*updater, [&] { updater->checkForUpdatesInBackground(); });
    // The unasked check still reports "none" to the delegate, while the driver keeps only the line
    // from the user's check.
    EXPECT_EQ(delegate.calls.last(), "none");
    EXPECT_EQ(driver->shown, QStringList({"up to date"}));
}

TEST_F(UpdaterTest, ABrokenOrUnreachableFeedIsLoggedAndIsNoUpdate) {
    // Listening on port 0 takes a free port; closing it at once leaves a port with no listener, so
    // connecting there fails.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 deadPort = closed.serverPort();
    closed.close();

    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        QString feed;  // empty: the served feed
        const char* logged;
    };
    const Case cases[] = {
        {"broken XML", {200, "<rss><channel><item>"}, {}, "could not be read"},
        {"not a feed", {200, "<html>Oops</html>"}, {}, "no RSS feed"},
        {"missing", {404, "gone"}, {}, "could not be fetched"},
        {"server error", {500, "down"}, {}, "could not be fetched"},
        {"nobody listening",
         {},
         QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(deadPort),
         "could not be fetched"},
        {"decompression bomb",
         {200, decompressionBomb(), {{"Content-Encoding", "deflate"}}},
         {},
         "could not be fetched: the compressed answer could not be read"},
        {"redirect to plain HTTP elsewhere",
         {302, "", {{"Location", "http://downloads.example.test/appcast.xml"}}},
         {},
         "redirects to a refused address"},
    };
    // Each row gets a fresh updater and cleared records, but the captured log keeps growing, which
    // is why expectCheckFailed reads the last error.
    for (const Case& row : cases) {
        delegate.calls.clear();
        driver->shown.clear();
        serveFeed(row.response);
        delegate.feed =
            row.feed.isEmpty() ? server.url("/trevalk-beta/appcast.xml").toString() : row.feed;
        auto updater = makeUpdater();
        awaitCheck(*updater, [&] { updater->checkForUpdates(); });

        EXPECT_TRUE(delegate.calls.isEmpty()) << row.name;  // neither found nor "none"
        expectCheckFailed(row.name, row.logged);
    }
}

TEST_F(UpdaterTest, AFeedOfTheLargestSizeIsReadAndOneByteMoreIsRefused) {
    const QByteArray feed = feedWith("46", "1.3");
    // Padding with spaces makes the body exactly size bytes long: largestFeed itself is read and
    // largestFeed + 1 is refused with the logged limit.
    for (const qint64 size : {Updater::largestFeed, Updater::largestFeed + 1})
        expectFeedReadOrRefused(feed + QByteArray(size - feed.size(), ' '),
                                size == Updater::largestFeed, "larger than 4194304 bytes");
}

TEST_F(UpdaterTest, AFeedElementWithTheMostAttributesIsReadAndOneMoreIsRefused) {
    const int most = Platform::FeedXmlReader::mostAttributes;
    for (const int count : {most, most + 1}) {
        QByteArray attributes;
        // Each attribute is written as a0="", a1="" and so on; count 2 yields two such attributes
        // inside the item's opening tag.
        for (int i = 0; i < count; ++i) attributes += " a" + QByteArray::number(i) + "=\"\"";
        expectFeedReadOrRefused(feedWith("46", "1.3").replace("<item>", "<item" + attributes + ">"),
                                count == most, "an element has more than 64 attributes");
    }
}

TEST_F(UpdaterTest, ATricklingFeedEndsAtTheDeadlineAndLaterChecksRunAfresh) {
    HostileHttpServer trickling;
    // The feed is sent slowly enough that, as this test expects, the body does not arrive before
    // the 400 ms deadline set below.
    trickling.trickle("/appcast.xml", feedWith("46", "1.3"), 40ms);
    delegate.feed = trickling.url("/appcast.xml").toString();
    auto updater = makeUpdater();
    updater->setTransferDeadline(400ms);
    QElapsedTimer elapsed;
    elapsed.start();
    awaitCheck(*updater, [&] {
        updater->checkForUpdatesInBackground();
        updater->checkForUpdates();  // joins the check, and hears how it ended
    });
    // The deadline must end the check well before this five-second bound.
    EXPECT_LT(elapsed.elapsed(), 5'000);
    EXPECT_EQ(driver->shown,
              QStringList({"error: Could not check for updates. Please try again later."}));
    EXPECT_TRUE(log.messages(LogLevel::error, "Updater").back().contains("did not arrive within"))
        << log.messages(LogLevel::error, "Updater").back().toStdString();
    EXPECT_TRUE(delegate.calls.isEmpty());

    // The same updater then runs a normal check, showing that the timed-out check left nothing
    // behind that blocks a new one.
    serveFeed({200, feedWith("46", "1.3")});
    delegate.feed = server.url("/trevalk-beta/appcast.xml").toString();
    awaitCheck(*updater, [&] { updater->checkForUpdates(); });
    EXPECT_EQ(driver->shown.last(), "update 1.3 (asked)");
}

TEST_F(UpdaterTest, AnHttpsFeedFollowsRedirectsOnHttpsOnly) {
    // The HTTPS server needs a TLS backend, so the test is skipped without one.
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend to serve HTTPS locally";
    HostileHttpServer secure(true);
    secure.trickle("/feed/appcast.xml", feedWith("46", "1.3"), 0ms);
    // /moved.xml redirects within HTTPS and is followed; /downgraded.xml redirects to the
    // plain-HTTP local server, which must be refused before any request is sent there.
    secure.redirect("/moved.xml", secure.url("/feed/appcast.xml").toEncoded());
    secure.redirect("/downgraded.xml", server.url("/trevalk-beta/appcast.xml").toEncoded());
    // The plain server offers a different build, 47, so reaching it would show "update 1.4"
    // instead of an error.
    serveFeed({200, feedWith("47", "1.4")});

    delegate.feed = secure.url("/moved.xml").toString();
    auto updater = makeUpdater();
    awaitCheck(*updater, [&] { updater->checkForUpdates(); });
    EXPECT_EQ(driver->shown, QStringList({"update 1.3 (asked)"}));

    delegate.feed = secure.url("/downgraded.xml").toString();
    awaitCheck(*updater, [&] { updater->checkForUpdates(); });
    EXPECT_EQ(driver->shown.last(), "error: Could not check for updates. Please try again later.");
    EXPECT_TRUE(log.messages(LogLevel::error, "Updater").back().contains("refused address"));
    EXPECT_TRUE(server.requests().empty());  // the plain-HTTP address was never asked
}

TEST_F(UpdaterTest, AFeedBehindSeveralRedirectsIsFollowedHopByHopByTheOneRule) {
    const RedirectChains chains(feedWith("46", "1.3"));
    // Each case begins at row.start; a null logged value means the chain must end in the offer,
    // otherwise in a failure whose log line contains that text.
    for (const RedirectChains::Case& row : chains.cases()) {
        driver->shown.clear();
        delegate.feed = row.start.toString();
        auto updater = makeUpdater();
        awaitCheck(*updater, [&] { updater->checkForUpdates(); });
        if (!row.logged) {
            EXPECT_EQ(driver->shown, QStringList({"update 1.3 (asked)"})) << row.name;
            continue;
        }
        expectCheckFailed(row.name, row.logged);
    }
    // Across every case, no plain-HTTP hop was requested after an HTTPS one.
    EXPECT_FALSE(chains.plainAskedAfterHttps());
}

TEST_F(UpdaterTest, OffersTheReleaseThisMachineCanRunWithNotesInTheUsersLanguage) {
    const auto sample = [](const char* name) {
        // The fixture directory comes from the TREVALK_FIXTURES_DIR macro, joined by
        // string-literal concatenation.
        QFile file(QStringLiteral(TREVALK_FIXTURES_DIR "/update/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    struct Case {
        const char* feed;
        Platform::UpdaterHost host;
        QString shown;
        QUrl notes;
    };
    // The same hardware-requirements feed must yield 11.6 on x86_64 and 12.0 on arm64, and a ja_JP
    // host must get the Japanese notes URL.
    const Case cases[] = {
        {"hardware-requirements.xml", {"1100", "12", "x86_64", "en"}, "update 11.6 (asked)", {}},
        {"hardware-requirements.xml", {"1100", "12", "arm64", "en"}, "update 12.0 (asked)", {}},
        {"notes-per-language.xml",
         {"7000", "12", "x86_64", "ja_JP"},
         "update 8.1 (asked)",
         QUrl("https://reader.example.test/notes/8.1/ja.html")},
        {"one-enclosure-per-system.xml",
         {"3.1.4.70", "12", "x86_64", "en"},
         "update 3.2.0 (asked)",
         QUrl("https://samples.example.test/notes/3.2.0.html")},
    };
    for (const Case& row : cases) {
        serveFeed({200, sample(row.feed)});
        Updater updater(row.host, &delegate, &delegate, driver);
        awaitCheck(updater, [&] { updater.checkForUpdates(); });
        // value(size - 1) gives an empty string instead of failing when nothing was shown.
        EXPECT_EQ(driver->shown.value(driver->shown.size() - 1), row.shown) << row.feed;
        ASSERT_TRUE(delegate.found.has_value()) << row.feed;
        if (!row.notes.isEmpty()) {
            EXPECT_EQ(delegate.found->releaseNotesUrl, row.notes) << row.feed;
        }
    }
    // found holds the last row's item, so this checks the download URL from the
    // one-enclosure-per-system feed.
    EXPECT_EQ(delegate.found->downloadUrl,
              QUrl("https://samples.example.test/SampleApp-3.2.0.tar.xz"));
}

TEST_F(UpdaterTest, RefusesFeedsThatAreNotHttpsWithoutTouchingTheNetwork) {
    for (const char* feed : {"http://downloads.example.test/trevalk-beta/appcast.xml",
                             "file:///etc/passwd", "ftp://downloads.example.test/appcast.xml"}) {
        delegate.feed = QString::fromLatin1(feed);
        auto updater = makeUpdater();
        // A background check, so the refusal is only logged and nothing is shown to the user.
        awaitCheck(*updater, [&] { updater->checkForUpdatesInBackground(); });
        EXPECT_FALSE(updater->isCheckInProgress());
        EXPECT_TRUE(delegate.calls.isEmpty()) << feed;
        EXPECT_TRUE(driver->shown.isEmpty()) << feed;  // not asked for: logged only
        const auto errors = log.messages(LogLevel::error, "Updater");
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(errors.back().contains("is refused")) << errors.back().toStdString();
    }
    // With no address at all the user's check fails for that reason; none of these cases sent a
    // request to the local server.
    delegate.feed.reset();
    auto updater = makeUpdater();
    awaitCheck(*updater, [&] { updater->checkForUpdates(); });
    EXPECT_TRUE(log.messages(LogLevel::error, "Updater").back().contains("no update feed address"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdaterTest, AskingDuringAScheduledCheckJoinsIt) {
    serveFeed({200, feedWith("45", "1.2")});
    auto updater = makeUpdater();
    // The background check starts first, and the user's check issued while it runs joins it: one
    // request, yet the user still sees the result.
    awaitCheck(*updater, [&] {
        updater->checkForUpdatesInBackground();
        updater->checkForUpdates();
    });
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(driver->shown, QStringList({"up to date"}));
}

TEST_F(UpdaterTest, ChecksAtOnceWhenNeverCheckedThenDaily) {
    serveFeed({200, feedWith("45", "1.2")});
    auto updater = makeUpdater();
    // No schedule exists until startUpdater is called.
    EXPECT_FALSE(updater->timeUntilNextScheduledCheck().has_value());  // not started
    awaitCheck(*updater, [&] { updater->startUpdater(); });
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(driver->shown.isEmpty());
    // A check made on start places the next one a full interval away, 24h here.
    EXPECT_TRUE(near(updater->timeUntilNextScheduledCheck(), 24h));

    updater->startUpdater();  // a second start changes nothing
    EXPECT_FALSE(updater->isCheckInProgress());
    EXPECT_EQ(server.requests().size(), 1u);

    // Moving the ManualClock a full day makes the scheduled check due.
    clock->advance(24h);
    awaitCheck(*updater, [&] { updater->runScheduledCheckIfDue(); });
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(UpdaterTest, WaitsOutTheIntervalSinceTheRememberedLastCheck) {
    serveFeed({200, feedWith("46", "1.3")});
    // A last check 2h ago with a 24h interval leaves 22h; after 21h more, 1h remains and the check
    // is not due; one more hour makes it due.
    storeLastCheck(2h);
    auto updater = makeUpdater();
    updater->startUpdater();
    EXPECT_FALSE(updater->isCheckInProgress());
    EXPECT_TRUE(near(updater->timeUntilNextScheduledCheck(), 22h));

    clock->advance(21h);
    updater->runScheduledCheckIfDue();
    EXPECT_FALSE(updater->isCheckInProgress());
    EXPECT_TRUE(near(updater->timeUntilNextScheduledCheck(), 1h));

    clock->advance(1h);
    awaitCheck(*updater, [&] { updater->runScheduledCheckIfDue(); });
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(driver->shown, QStringList({"update 1.3"}));  // a found update is shown unasked too
}

TEST_F(UpdaterTest, TheIntervalIsNeverShorterThanAnHour) {
    serveFeed({200, feedWith("45", "1.2")});
    auto updater = makeUpdater();
    // A 10 minute interval is raised to the one-hour minimum, while 6h is kept as given.
    updater->setUpdateCheckInterval(10min);
    EXPECT_EQ(updater->updateCheckInterval(), 1h);
    updater->setUpdateCheckInterval(6h);
    EXPECT_EQ(updater->updateCheckInterval(), 6h);

    // A last check 7h ago is past the 6h interval, so start checks at once and then schedules the
    // next check 6h ahead.
    storeLastCheck(7h);
    awaitCheck(*updater, [&] { updater->startUpdater(); });
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(near(updater->timeUntilNextScheduledCheck(), 6h));
}

TEST_F(UpdaterTest, ALastCheckInTheFutureMeansTheClockWentBackSoItChecks) {
    serveFeed({200, feedWith("45", "1.2")});
    // A negative age stores a time 5h in the future; start still treats the check as due and runs
    // it.
    storeLastCheck(-5h);
    auto updater = makeUpdater();
    awaitCheck(*updater, [&] { updater->startUpdater(); });
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UpdaterTest, AUserCheckRestartsTheInterval) {
    serveFeed({200, feedWith("45", "1.2")});
    // 20h ago leaves 4h until the next check; the user's check then resets it to a full 24h.
    storeLastCheck(20h);
    auto updater = makeUpdater();
    updater->startUpdater();
    EXPECT_TRUE(near(updater->timeUntilNextScheduledCheck(), 4h));
    awaitCheck(*updater, [&] { updater->checkForUpdates(); });
    EXPECT_TRUE(near(updater->timeUntilNextScheduledCheck(), 24h));
}

TEST_F(UpdaterTest, TheControllerStartsOnlyWhenTold) {
    serveFeed({200, feedWith("46", "1.3")});
    // The controller gets its driver from the standard driver setting, so the driver is set before
    // the controller is built and cleared after its scope ends.
    Platform::setStandardUpdateUserDriver(driver);
    {
        // With false here the test expects no start on construction and no request to the server.
        Platform::StandardUpdaterController controller(
            false, &delegate, &delegate, Platform::UpdaterHost{"45", "12", "x86_64", "en"});
        EXPECT_FALSE(controller.updater().isStarted());
        EXPECT_TRUE(server.requests().empty());
        // A user check works before the updater is started and does not start it.
        awaitCheck(controller.updater(), [&] { controller.checkForUpdates(nullptr); });
        EXPECT_EQ(driver->shown, QStringList({"update 1.3 (asked)"}));
        EXPECT_FALSE(controller.updater().isStarted());

        controller.startUpdater();
        EXPECT_TRUE(controller.updater().isStarted());
    }
    Platform::setStandardUpdateUserDriver(nullptr);
}

}  // namespace
