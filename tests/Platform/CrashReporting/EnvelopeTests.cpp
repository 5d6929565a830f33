#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "Platform/CrashReporting/Envelope.h"
#include "Platform/CrashReporting/ReportEndpoint.h"
#include "Platform/CrashReporting/ReportEvent.h"

namespace {

using Platform::Envelope;
using Platform::ReportEndpoint;

const Platform::ReportRelease beta{"1.2 (45)", "45", "Beta"};

QJsonObject json(const QByteArray& line) {
    return QJsonDocument::fromJson(line).object();
}

TEST(Envelope, IsAHeaderLineThenAnItemHeaderAndTheEventPayload) {
    const QDateTime time(QDate(2024, 3, 1), QTime(12, 30, 5, 250), Qt::UTC);
    const QJsonObject event = Platform::messageEvent("Launch 1.2 – größer", beta, time);
    const QByteArray data = Envelope::forEvent(event, time.addSecs(1)).serialize();

    const QList<QByteArray> lines = data.split('\n');
    ASSERT_GE(lines.size(), 3);
    const QJsonObject header = json(lines[0]);
    const QString id = header.value("event_id").toString();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(header.value("sent_at").toString(), "2024-03-01T12:30:06.250Z");

    const QJsonObject itemHeader = json(lines[1]);
    EXPECT_EQ(itemHeader.value("type").toString(), "event");
    EXPECT_EQ(itemHeader.value("length").toInteger(), lines[2].size());  // bytes, not characters

    const QJsonObject payload = json(lines[2]);
    EXPECT_EQ(payload.value("event_id").toString(), id);
    EXPECT_EQ(payload.value("timestamp").toString(), "2024-03-01T12:30:05.250Z");
    EXPECT_EQ(payload.value("platform").toString(), "native");
    EXPECT_EQ(payload.value("level").toString(), "info");
    EXPECT_EQ(payload.value("message").toString(), "Launch 1.2 – größer");
    EXPECT_EQ(payload.value("release").toString(), "1.2 (45)");
    EXPECT_EQ(payload.value("dist").toString(), "45");
    EXPECT_EQ(payload.value("environment").toString(), "Beta");
}

TEST(Envelope, ReadsBackWhatItWrote) {
    const QJsonObject event =
        Platform::messageEvent("a\nmessage {with} \"json\"", beta, QDateTime::currentDateTimeUtc());
    Envelope envelope = Envelope::forEvent(event, QDateTime::currentDateTimeUtc());
    const auto parsed = Envelope::parse(envelope.serialize());
    ASSERT_TRUE(parsed.has_value()) << parsed.error().toStdString();
    EXPECT_EQ(parsed->eventId(), event.value("event_id").toString());
    ASSERT_EQ(parsed->items.size(), 1u);
    EXPECT_EQ(json(parsed->items[0].payload), event);

    const QDateTime later(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    envelope.setSentAt(later);
    EXPECT_EQ(json(envelope.serialize().split('\n')[0]).value("sent_at").toString(),
              "2030-01-01T00:00:00.000Z");

    EXPECT_FALSE(Envelope::parse("not json\n").has_value());
    EXPECT_FALSE(Envelope::parse("{}\n{\"type\":\"event\",\"length\":50}\n{}").has_value());
}

TEST(ReportEvent, AnErrorBecomesAnExceptionWithItsStack) {
    const Platform::CapturedError error{"Quillrun", 3, "Could not write the script file"};
    const QStringList stack{
        "/opt/trevalk/bin/trevalk(_ZN8Platform12captureErrorERKNS_13CapturedErrorE+0x1f) "
        "[0x55d0c0a1b2c3]",
        "/opt/trevalk/bin/trevalk(+0x4242) [0x55d0c0a14242]",
        "/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) [0x7f0000000085]",
    };
    const QJsonObject event =
        Platform::errorEvent(error, stack, beta, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(event.value("level").toString(), "error");
    const QJsonObject exception = event["exception"]["values"][0].toObject();
    EXPECT_EQ(exception.value("type").toString(), "Quillrun");
    EXPECT_EQ(exception.value("value").toString(), "Could not write the script file (3)");

    const QJsonArray frames = exception["stacktrace"]["frames"].toArray();
    ASSERT_EQ(frames.size(), 3);  // outermost first
    EXPECT_EQ(frames[0]["function"].toString(), "__libc_start_main");
    EXPECT_EQ(frames[0]["package"].toString(), "/lib/x86_64-linux-gnu/libc.so.6");
    EXPECT_FALSE(frames[1].toObject().contains("function"));
    EXPECT_EQ(frames[1]["instruction_addr"].toString(), "0x55d0c0a14242");
    EXPECT_EQ(frames[1]["image_addr"].toString(), "0x55d0c0a10000");
    EXPECT_EQ(frames[2]["function"].toString(),
              "Platform::captureError(Platform::CapturedError const&)");
    EXPECT_EQ(frames[2]["instruction_addr"].toString(), "0x55d0c0a1b2c3");
    EXPECT_EQ(frames[2]["symbol_addr"].toString(), "0x55d0c0a1b2a4");
}

TEST(ReportEndpoint, ReadsTheAddressIntoTheEnvelopeUrlAndKey) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"https://abc123def@o1.ingest.example.test/42",
         "https://o1.ingest.example.test/api/42/envelope/", "abc123def"},
        {"https://k3y@reports.example.test:8443/base/7/",
         "https://reports.example.test:8443/base/api/7/envelope/", "k3y"},
        {"https://key:legacysecret@reports.example.test/9",
         "https://reports.example.test/api/9/envelope/", "key"},
        {"http://localkey@127.0.0.1:5000/1", "http://127.0.0.1:5000/api/1/envelope/", "localkey"},
    };
    for (const auto& [address, url, key] : cases) {
        const auto endpoint = ReportEndpoint::parse(address);
        ASSERT_TRUE(endpoint.has_value()) << address << ": " << endpoint.error().toStdString();
        EXPECT_EQ(endpoint->envelopeUrl.toString(), url) << address;
        EXPECT_EQ(endpoint->publicKey, key) << address;
        EXPECT_TRUE(endpoint->envelopeUrl.userInfo().isEmpty()) << address;
    }
    const auto endpoint = ReportEndpoint::parse("https://abc123def@o1.ingest.example.test/42");
    EXPECT_EQ(endpoint->authHeader("trevalk-reporter/1.2"),
              "Sentry sentry_version=7, sentry_client=trevalk-reporter/1.2, sentry_key=abc123def");
}

TEST(ReportEndpoint, RefusesBadAddressesWithoutRepeatingTheKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://reports.example.test/42", "public key"},
        {"https://secretkey99@reports.example.test/", "project"},
        {"https://secretkey99@reports.example.test", "project"},
        {"http://secretkey99@reports.example.test/42", "loopback"},
        {"ftp://secretkey99@reports.example.test/42", "HTTPS"},
        {"https://secret%0D%0Akey99@reports.example.test/42", "public key"},
        {"not an address secretkey99", "no valid address"},
    };
    for (const auto& [address, reason] : cases) {
        const auto endpoint = ReportEndpoint::parse(address);
        ASSERT_FALSE(endpoint.has_value()) << address;
        EXPECT_TRUE(endpoint.error().contains(reason))
            << address << ": " << endpoint.error().toStdString();
        EXPECT_FALSE(endpoint.error().contains("secret")) << endpoint.error().toStdString();
    }
}

}  // namespace
