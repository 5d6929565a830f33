#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QLocale>
#include <QTcpServer>
#include <QTemporaryDir>
#include <chrono>

#include "../Update/DecompressionBomb.h"
#include "../Update/LocalHttpServer.h"
#include "Platform/CrashReporting/ReportEvent.h"
#include "Platform/CrashReporting/ReportSender.h"
#include "Platform/Log/LogCapture.h"
#include "ReadOnlyFolder.h"
#include "SenderRound.h"

namespace {

using namespace std::chrono_literals;
using Platform::Envelope;
using Platform::ReportSender;
using std::chrono::milliseconds;

constexpr auto envelopePath = "/api/42/envelope/";

class ReportSenderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(outbox.prepare()); }

    QString addReport(const QString& message) const {
        const Envelope envelope =
            Envelope::forEvent(Platform::messageEvent(message, {}, QDateTime::currentDateTimeUtc()),
                               QDateTime::currentDateTimeUtc());
        EXPECT_TRUE(outbox.add(envelope).has_value());
        return envelope.eventId();
    }
    std::unique_ptr<ReportSender> senderTo(const LocalHttpServer& server,
                                           ReportSender::Waits waits = {}) const {
        const auto endpoint = Platform::ReportEndpoint::parse(
            QStringLiteral("http://f00dfeed@127.0.0.1:%1/42").arg(server.port()));
        EXPECT_TRUE(endpoint.has_value());
        return std::make_unique<ReportSender>(*endpoint, outbox, "trevalk-reporter/1.2", true,
                                              waits);
    }

    QTemporaryDir folder;
    Platform::ReportOutbox outbox{folder.path() + "/outbox"};
};

// The HTTP date of a moment from now, in one of the forms a server may send.
QString httpDateIn(std::chrono::seconds fromNow, const char* format) {
    return QLocale::c().toString(QDateTime::currentDateTimeUtc().addSecs(fromNow.count()), format);
}

TEST_F(ReportSenderTest, WaitsAsLongAsA429AsksGivenInSecondsOrAsADateWithinItsBounds) {
    struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        milliseconds lowest;
        milliseconds highest;
    };
    const auto retryAfter = [](const QString& value) {
        return std::vector<std::pair<QByteArray, QByteArray>>{{"Retry-After", value.toLatin1()}};
    };
    const Case cases[] = {
        {"seconds", retryAfter("120"), 120s, 120s},
        {"HTTP date", retryAfter(httpDateIn(120s, "ddd, dd MMM yyyy HH:mm:ss 'GMT'")), 118s, 120s},
        {"RFC 850 date", retryAfter(httpDateIn(120s, "dddd, dd-MMM-yy HH:mm:ss 'GMT'")), 118s,
         120s},
        {"asctime date", retryAfter(httpDateIn(120s, "ddd MMM d HH:mm:ss yyyy")), 118s, 120s},
        {"numeric zone", retryAfter(httpDateIn(120s, "ddd, dd MMM yyyy HH:mm:ss '+0000'")), 118s,
         120s},
        {"date in the past", retryAfter(httpDateIn(-120s, "ddd, dd MMM yyyy HH:mm:ss 'GMT'")), 1s,
         1s},
        {"the shortest wait", retryAfter("1"), 1s, 1s},
        {"zero", retryAfter("0"), 1s, 1s},
        {"the longest wait", retryAfter("86400"), 24h, 24h},
        {"past the longest wait", retryAfter("86401"), 24h, 24h},
        {"far past the longest wait", retryAfter("99999999999999999"), 24h, 24h},
        {"unreadable", retryAfter("soon"), 60s, 60s},
        {"missing", {}, 60s, 60s},
    };
    for (const Case& row : cases) {
        LocalHttpServer server;
        server.respond(envelopePath, {429, "", row.headers});
        const QString id = addReport("Launch 1.2");
        const auto sender = senderTo(server);
        sender->sendPending();
        EXPECT_EQ(awaitRound(*sender), std::pair(0, 1)) << row.name;
        const auto wait = sender->plannedRetry();
        ASSERT_TRUE(wait.has_value()) << row.name;
        EXPECT_GE(*wait, row.lowest) << row.name << ": " << wait->count() << " ms";
        EXPECT_LE(*wait, row.highest) << row.name << ": " << wait->count() << " ms";
        QFile::remove(outbox.pendingEnvelopes().value(0));
    }
}

TEST_F(ReportSenderTest, ResendsAfterTheWaitA429AskedForAndThenSendsWhatCameMeanwhile) {
    LocalHttpServer server;
    server.respond(envelopePath, {429, "", {{"Retry-After", "0"}}});
    const QString first = addReport("Launch 1.2");
    ReportSender::Waits waits;
    waits.shortestWait = 20ms;
    const auto sender = senderTo(server, waits);
    sender->sendPending();
    EXPECT_EQ(awaitRound(*sender), std::pair(0, 1));
    EXPECT_EQ(sender->plannedRetry(), milliseconds(20ms));

    // Captured while the retry is planned: the retry takes it along.
    server.respond(envelopePath, {200, "{}"});
    const QString second = addReport("Later");
    sender->sendPending();
    EXPECT_EQ(awaitRound(*sender), std::pair(2, 0));
    EXPECT_EQ(sender->plannedRetry(), std::nullopt);
    EXPECT_TRUE(outbox.pendingEnvelopes().isEmpty());
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(Envelope::parse(server.requests()[0].body)->eventId(), first);
    EXPECT_EQ(Envelope::parse(server.requests()[1].body)->eventId(), first);
    EXPECT_EQ(Envelope::parse(server.requests()[2].body)->eventId(), second);
}

TEST_F(ReportSenderTest, WaitsTwiceAsLongAfterEachFailureUpToTheLongestBackoff) {
    LocalHttpServer server;
    server.respond(envelopePath, {503, "down"});
    addReport("Launch 1.2");
    ReportSender::Waits waits;
    waits.firstBackoff = 10ms;
    waits.longestBackoff = 40ms;
    const auto sender = senderTo(server, waits);
    // Read on the sender's thread as the round ends, before the retry can start.
    std::vector<milliseconds> planned;
    QObject::connect(
        sender.get(), &ReportSender::roundFinished, sender.get(),
        [&] { planned.push_back(sender->plannedRetry().value_or(0ms)); }, Qt::DirectConnection);
    sender->sendPending();
    for (int round = 0; round < 4; ++round) EXPECT_EQ(awaitRound(*sender), std::pair(0, 1));
    EXPECT_EQ(planned, (std::vector<milliseconds>{10ms, 20ms, 40ms, 40ms}));

    // Once a report goes out, the next failure waits the first backoff again.
    server.respond(envelopePath, {200, "{}"});
    EXPECT_EQ(awaitRound(*sender), std::pair(1, 0));
    server.respond(envelopePath, {503, "down"});
    addReport("Later");
    sender->sendPending();
    EXPECT_EQ(awaitRound(*sender), std::pair(0, 1));
    EXPECT_EQ(planned.back(), 10ms);
}

// Envelope files that are no regular file, or larger than the bound, are set aside unread, and
// the reports beside them still go out.
TEST_F(ReportSenderTest, SetsAsideEnvelopesThatAreNoRegularFileOrTooLargeAndSendsTheRest) {
    const QDir box(outbox.path());
    const auto named = [&](const char* name) {
        return box.filePath(QStringLiteral("000000000000001-00000%1.envelope").arg(name));
    };
    ASSERT_EQ(::mkfifo(QFile::encodeName(named("0-fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", named("1-zero")));
    const QString largest = addReport("The largest report");
    const QString tooLarge = addReport("One byte more");
    const qint64 most = Platform::ReportOutbox::largestEnvelope;
    for (const auto& [id, size] : {std::pair{largest, most}, std::pair{tooLarge, most + 1}}) {
        QFile file(outbox.pendingEnvelopes().filter(id).value(0));
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Blank lines after the last item are allowed.
        ASSERT_TRUE(file.write(QByteArray(size - file.size(), '\n')));
    }
    const QString plain = addReport("Launch 1.2");

    LocalHttpServer server;
    server.respond(envelopePath, {200, "{}"});
    const auto sender = senderTo(server);
    sender->sendPending();
    EXPECT_EQ(awaitRound(*sender), std::pair(2, 0));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(Envelope::parse(server.requests()[0].body)->eventId(), largest);
    EXPECT_EQ(Envelope::parse(server.requests()[1].body)->eventId(), plain);
    QStringList setAside = box.entryList({"*.damaged"}, QDir::System | QDir::Files, QDir::Name);
    EXPECT_EQ(setAside.size(), 3) << setAside.join(", ").toStdString();
    EXPECT_EQ(setAside.filter(tooLarge).size(), 1);
}

// Both programs send from the same outbox: a report is claimed by one sender before it is
// posted, so each goes out once.
TEST_F(ReportSenderTest, TwoSendersOnOneOutboxPostEachReportOnce) {
    QStringList ids;
    for (int i = 0; i < 10; ++i) ids << addReport("Report " + QString::number(i));
    LocalHttpServer server;
    server.respond(envelopePath, {200, "{}"});
    const auto first = senderTo(server);
    const auto second = senderTo(server);
    const auto rounds = awaitRounds({first.get(), second.get()}, [&] {
        first->sendPending();
        second->sendPending();
    });
    EXPECT_EQ(rounds[0].first + rounds[1].first, 10);
    QStringList posted;
    for (const LocalHttpServer::Request& request : server.requests())
        posted << Envelope::parse(request.body)->eventId();
    posted.sort();
    ids.sort();
    EXPECT_EQ(posted.join(" "), ids.join(" "));
    EXPECT_TRUE(outbox.pendingEnvelopes().isEmpty());
}

// Reports that cannot be removed once sent are left and not sent again by this process, which
// says why; the next process sends them again, and their event ids let the endpoint drop them.
TEST_F(ReportSenderTest, AReadOnlyOutboxPostsEachReportOncePerProcess) {
    Platform::LogCapture log;
    const QStringList ids = {addReport("Launch 1.2"), addReport("Later")};
    const ReadOnlyFolder readOnly(outbox.path());
    if (!readOnly.holds()) GTEST_SKIP() << "no folder can be made read-only here";
    LocalHttpServer server;
    server.respond(envelopePath, {200, "{}"});
    const auto sender = senderTo(server);
    EXPECT_EQ(awaitRound(*sender, [&] { sender->sendPending(); }), std::pair(2, 0));
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(awaitRound(*sender, [&] { sender->sendPending(); }), std::pair(0, 0)) << round;
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(outbox.pendingEnvelopes().size(), 2);
    const auto errors = log.messages(Platform::LogLevel::error, "CrashReporter");
    ASSERT_EQ(errors.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(errors[i].startsWith("Report " + ids[i] +
                                         " cannot be removed from the report folder (") &&
                    errors[i].endsWith("); it is left there and not sent again by this process"))
            << errors[i].toStdString();

    const auto next = senderTo(server);
    EXPECT_EQ(awaitRound(*next, [&] { next->sendPending(); }), std::pair(2, 0));
    EXPECT_EQ(server.requests().size(), 4u);
}

// The log says what went wrong in words: not the platform's "Operation canceled" for an endpoint
// gone silent, nor its "Decompression failed: " with nothing after it.
TEST_F(ReportSenderTest, SaysWhyASendFailedInItsOwnWords) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    LocalHttpServer bombing;
    bombing.respond(envelopePath, {503, decompressionBomb(), {{"Content-Encoding", "deflate"}}});
    struct Case {
        const char* name;
        quint16 port;
        const char* why;
    };
    const Case cases[] = {
        {"no answer", silent.serverPort(), "no data arrived for 0.2 s"},
        {"decompression bomb", bombing.port(), "the compressed answer could not be read"},
    };
    for (const Case& row : cases) {
        Platform::LogCapture log;
        const QString id = addReport("Launch 1.2");
        const auto endpoint = Platform::ReportEndpoint::parse(
            QStringLiteral("http://f00dfeed@127.0.0.1:%1/42").arg(row.port));
        ReportSender::Waits waits;
        waits.longestSilence = 200ms;
        ReportSender sender(*endpoint, outbox, "trevalk-reporter/1.2", false, waits);
        EXPECT_EQ(awaitRound(sender, [&] { sender.sendPending(); }), std::pair(0, 1)) << row.name;
        const auto errors = log.messages(Platform::LogLevel::error, "CrashReporter");
        ASSERT_EQ(errors.size(), 1u) << row.name;
        EXPECT_EQ(errors[0].toStdString(),
                  QStringLiteral("Could not send report %1: %2; trying again in 60000 ms")
                      .arg(id, row.why)
                      .toStdString());
        QFile::remove(outbox.pendingEnvelopes().value(0));
    }
}

}  // namespace
