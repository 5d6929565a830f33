/*
 * Tests CrashReporter and its ReportOutbox: captured messages and errors become envelope files in
 * an owner-only folder, and a reporter given a loopback endpoint sends pending envelopes in rounds
 * through its sender. Crash files left in the folder are turned into reports when a reporter is
 * constructed, or renamed with a .damaged suffix. Fixture helpers point the options at a fresh
 * temporary folder, read an envelope's first event and wait for a round, whose pair the tests read
 * as reports sent and reports kept. Crash recording runs in death-test children, and the parent
 * then converts what they wrote.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <stdexcept>

#include "../Update/LocalHttpServer.h"
#include "Platform/Bundle/Bundle.h"
#include "Platform/CrashReporting/CrashFile.h"
#include "Platform/CrashReporting/CrashReporter.h"
#include "Platform/CrashReporting/ReportClaim.h"
#include "Platform/Log/LogCapture.h"
#include "SenderRound.h"
#include "support/CrashChildren.h"
#include "support/UserFolders.h"

namespace {

using Platform::CrashReporter;
using Platform::CrashReporterOptions;
using Platform::Envelope;

// Read and write for the owner alone: envelope and crash files must carry exactly these bits, and
// the outbox folder these plus ExeOwner.
constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Parses the envelope in a file and returns its first item's payload as a JSON object. A missing
// file or bad envelope fails the test and gives an empty object, so later lookups yield defaults
// instead of crashing.
QJsonObject eventIn(const QString& file) {
    QFile envelopeFile(file);
    EXPECT_TRUE(envelopeFile.open(QIODevice::ReadOnly)) << file.toStdString();
    const auto envelope = Envelope::parse(envelopeFile.readAll());
    EXPECT_TRUE(envelope.has_value()) << file.toStdString();
    if (!envelope || envelope->items.empty()) return {};
    return QJsonDocument::fromJson(envelope->items[0].payload).object();
}

QJsonObject firstException(const QJsonObject& event) {
    // A missing key anywhere along exception.values[0] gives an undefined value, which toObject
    // turns into an empty object.
    return event.value("exception")["values"][0].toObject();
}

// The permission bits the file system reports, without the owner/user duplicates Qt adds.
QFileDevice::Permissions permissionsOf(const QString& path) {
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Each test gets its own temporary folder and log capture, so reports and logged errors never
// carry over between tests.
class CrashReporterTest : public ::testing::Test {
protected:
    // An empty dsn, the default, gives a reporter with no sender, so reports only pile up in the
    // outbox.
    CrashReporterOptions options(const QString& dsn = {}) const {
        CrashReporterOptions result;
        result.outboxPath = outbox.path() + "/crash-reports";
        result.releaseName = "1.2 (45)";
        result.dist = "45";
        result.environment = "Beta";
        result.dsn = dsn;
        result.debug = true;
        return result;
    }
    // A separate ReportOutbox over the same folder sees the files of every reporter, including
    // reporters already destroyed.
    QStringList pending() const {
        return Platform::ReportOutbox(outbox.path() + "/crash-reports").pendingEnvelopes();
    }
    // The key goes in the URL's user part, and the trailing 42 becomes the /api/42/envelope/ path
    // the server answers.
    QString endpointFor(const LocalHttpServer& server) const {
        return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(publicKey).arg(server.port());
    }
    // Dereferences sender(), so it may only be called on a reporter built with a usable endpoint.
    static std::pair<int, int> awaitRound(CrashReporter& reporter) {
        return ::awaitRound(*reporter.sender());
    }
    // Scans every captured log entry, so a key leaked by any earlier step of the test also fails
    // it.
    void expectKeyNeverLogged() const {
        for (const Platform::LogEntry& entry : log.entries())
            EXPECT_FALSE(entry.message.contains(publicKey)) << entry.message.toStdString();
    }

    const QString publicKey = QStringLiteral("f00dfeedc0ffee42");
    QTemporaryDir outbox;
    Platform::LogCapture log;
};

TEST_F(CrashReporterTest, CapturedMessagesAndErrorsWaitInTheOutboxReadableByTheUserOnly) {
    CrashReporter reporter(options());
    EXPECT_EQ(reporter.sender(), nullptr);  // no endpoint: nothing is sent
    const QString messageId = reporter.captureMessage("Launch 1.2");
    const QString errorId =
        reporter.captureError({"Quillrun", 2, "Could not create the Temp folder"});

    // pendingEnvelopes lists the oldest first, so the message captured first comes before the
    // error.
    const QStringList files = pending();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].contains(messageId));
    EXPECT_TRUE(files[1].contains(errorId));
    // In octal terms the folder is 0700 and each file 0600.
    EXPECT_EQ(permissionsOf(reporter.outbox().path()), ownerOnly | QFileDevice::ExeOwner);
    for (const QString& file : files)
        EXPECT_EQ(permissionsOf(file), ownerOnly) << file.toStdString();

    const QJsonObject message = eventIn(files[0]);
    EXPECT_EQ(message.value("event_id").toString(), messageId);
    EXPECT_EQ(message.value("message").toString(), "Launch 1.2");
    EXPECT_EQ(message.value("level").toString(), "info");
    EXPECT_EQ(message.value("release").toString(), "1.2 (45)");
    EXPECT_EQ(message.value("environment").toString(), "Beta");

    const QJsonObject error = eventIn(files[1]);
    EXPECT_EQ(error.value("level").toString(), "error");
    const QJsonObject exception = firstException(error);
    EXPECT_EQ(exception.value("type").toString(), "Quillrun");
    // The error's code is appended in parentheses to its description.
    EXPECT_EQ(exception.value("value").toString(), "Could not create the Temp folder (2)");
    // A captured error carries stack frames even though nothing crashed.
    EXPECT_FALSE(exception["stacktrace"]["frames"].toArray().isEmpty());
}

TEST_F(CrashReporterTest, TheDefaultOutboxIsUnderTheUsersStateFolder) {
    EXPECT_EQ(Platform::ReportOutbox::defaultPath(),
              TestSupport::isolatedHome() + "/xdg_state_home/com.wexo.trevalk/crash-reports");
}

TEST_F(CrashReporterTest, TheOutboxKeepsTheNewestReportsWhenFull) {
    // With a capacity of three, adding five envelopes drops the two oldest and logs one error per
    // drop, so ids 2, 3 and 4 remain and two errors are logged.
    Platform::ReportOutbox box(outbox.path() + "/small", 3);
    ASSERT_TRUE(box.prepare());
    QStringList ids;
    for (int i = 0; i < 5; ++i) {
        const Envelope envelope = Envelope::forEvent(
            Platform::messageEvent(QString::number(i), {}, QDateTime::currentDateTimeUtc()),
            QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(box.add(envelope).has_value());
        ids << envelope.eventId();
    }
    const QStringList files = box.pendingEnvelopes();
    ASSERT_EQ(files.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(files[i].contains(ids[i + 2])) << i;
    EXPECT_EQ(log.messages(Platform::LogLevel::error, "CrashReporter").size(), 2u);
}

TEST_F(CrashReporterTest, PreparingTheOutboxSweepsOnlyStalePartialFiles) {
    using Platform::ReportOutbox;
    const QString folder = outbox.path() + "/crash-reports";
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The ages below sit sixty seconds either side of this threshold.
    const qint64 stale = std::chrono::seconds(ReportOutbox::stalePartialAge).count();
    struct Case {
        const char* name;
        qint64 age;  // seconds since it was last written
        bool kept;
    };
    // Only .partial files older than the threshold are swept; an .envelope file stays whatever its
    // age.
    const Case cases[] = {
        {".being-written.partial", 0, true},
        {".younger-than-stale.partial", stale - 60, true},
        {".older-than-stale.partial", stale + 60, false},
        {".days-old.partial", 3 * 24 * 3600, false},
        {"000000000000001-000000-old.envelope", 3 * 24 * 3600, true},
    };
    for (const Case& row : cases) {
        QFile file(folder + "/" + row.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Flushing before the time is set keeps a later write at close from moving the
        // modification time again.
        ASSERT_TRUE(file.write("{}") == 2 && file.flush());
        ASSERT_TRUE(file.setFileTime(now.addSecs(-row.age), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(ReportOutbox(folder).prepare());
    for (const Case& row : cases)
        EXPECT_EQ(QFile::exists(folder + "/" + row.name), row.kept) << row.name;
}

// A folder nothing can be created in, not even by the superuser, and whose mode cannot change.
TEST_F(CrashReporterTest, AnOutboxThatCannotBeWrittenIsLoggedSo) {
    const QString unwritable = QStringLiteral("/proc/self/fdinfo");
    if (!QFileInfo(unwritable).isDir()) GTEST_SKIP() << "no /proc on this machine";
    CrashReporterOptions unwritableOutbox = options();
    unwritableOutbox.outboxPath = unwritable;
    CrashReporter reporter(unwritableOutbox);
    // A capture that cannot be stored returns an empty event ID.
    EXPECT_EQ(reporter.captureMessage("Launch 1.2"), "");
    const auto errors = log.messages(Platform::LogLevel::error, "CrashReporter");
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].toStdString(), "The report folder /proc/self/fdinfo cannot be written");
}

TEST_F(CrashReporterTest, SendsThePendingOutboxToTheEndpointWithItsKeyInTheHeaderOnly) {
    QStringList ids;
    {
        // The inner block destroys the offline reporter before the online one starts, leaving its
        // two reports on disk.
        CrashReporter offline(options());
        ids << offline.captureMessage("Launch 1.2")
            << offline.captureError({"Quillrun", 1, "boom"});
    }
    LocalHttpServer server;
    server.respond("/api/42/envelope/", {200, "{\"id\":\"ok\"}"});
    // Constructing a reporter with an endpoint starts a round over whatever is already pending.
    CrashReporter reporter(options(endpointFor(server)));
    ASSERT_NE(reporter.sender(), nullptr);
    EXPECT_EQ(awaitRound(reporter), std::pair(2, 0));
    EXPECT_TRUE(pending().isEmpty());

    ASSERT_EQ(server.requests().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const LocalHttpServer::Request& request = server.requests()[i];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/42/envelope/");
        EXPECT_EQ(request.headers.value("content-type"), "application/x-sentry-envelope");
        // The header carries the bundle's short version string and the key; the body, checked
        // below, must not carry the key.
        EXPECT_EQ(
            request.headers.value("x-sentry-auth"),
            "Sentry sentry_version=7, sentry_client=trevalk-reporter/" +
                Platform::Bundle::main().stringForInfoKey("CFBundleShortVersionString")->toUtf8() +
                ", sentry_key=" + publicKey.toUtf8());
        const auto envelope = Envelope::parse(request.body);
        ASSERT_TRUE(envelope.has_value());
        EXPECT_EQ(envelope->eventId(), ids[int(i)]);
        EXPECT_FALSE(request.body.contains(publicKey.toUtf8()));
    }

    // A report captured now goes out at once.
    const QString later = reporter.captureMessage("Later");
    // A fresh round sends only the new report, as the third request.
    EXPECT_EQ(awaitRound(reporter), std::pair(1, 0));
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(Envelope::parse(server.requests()[2].body)->eventId(), later);
    expectKeyNeverLogged();
}

TEST_F(CrashReporterTest, AReportCapturedWhileARoundRunsGoesOutBeforeTheRoundEnds) {
    {
        CrashReporter offline(options());
        for (int i = 0; i < 3; ++i) offline.captureMessage("Earlier " + QString::number(i));
    }
    LocalHttpServer server;
    server.respond("/api/42/envelope/", {200, "{}"});
    CrashReporter reporter(options(endpointFor(server)));
    // The first report is still unanswered when the launch report is captured.
    QString launch;
    // The handler runs on the first request, while the round is still in flight. The report it
    // captures is sent in that same round as the fourth and last request.
    server.onRequest([&](const LocalHttpServer::Request&) {
        if (launch.isEmpty()) launch = reporter.captureMessage("Launch 1.2");
    });
    EXPECT_EQ(awaitRound(reporter), std::pair(4, 0));
    EXPECT_TRUE(pending().isEmpty());
    ASSERT_EQ(server.requests().size(), 4u);
    EXPECT_EQ(Envelope::parse(server.requests()[3].body)->eventId(), launch);
}

TEST_F(CrashReporterTest, KeepsReportsWhenTheEndpointIsBusyOrDownAndDropsRefusedOnes) {
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        std::pair<int, int> round;
        std::optional<std::chrono::seconds> retry;
    };
    // A 429 keeps the report and plans the retry from Retry-After, a 503 keeps it with a
    // sixty-second retry, and a 400 drops it with no retry planned.
    const Case cases[] = {
        {"rate limited", {429, "", {{"Retry-After", "120"}}}, {0, 1}, std::chrono::seconds(120)},
        {"server error", {503, "down"}, {0, 1}, std::chrono::seconds(60)},
        {"refused for good", {400, "bad envelope"}, {0, 0}, std::nullopt},
    };
    for (const Case& row : cases) {
        // Clearing the folder makes each row start with exactly one pending report.
        QDir(outbox.path() + "/crash-reports").removeRecursively();
        {
            CrashReporter offline(options());
            offline.captureMessage("Launch 1.2");
        }
        LocalHttpServer server;
        server.respond("/api/42/envelope/", row.response);
        CrashReporter reporter(options(endpointFor(server)));
        EXPECT_EQ(awaitRound(reporter), row.round) << row.name;
        EXPECT_EQ(pending().size(), row.round.second) << row.name;
        EXPECT_EQ(reporter.sender()->plannedRetry(), row.retry) << row.name;
    }
    expectKeyNeverLogged();
}

TEST_F(CrashReporterTest, ABadEndpointIsLoggedWithoutItsKeyAndReportsStay) {
    // An endpoint on a host other than loopback leaves the reporter without a sender and logs one
    // error, whose text must not contain the key in the URL.
    CrashReporter reporter(options("http://" + publicKey + "@reports.example.test/42"));
    EXPECT_EQ(reporter.sender(), nullptr);
    reporter.captureMessage("Launch 1.2");
    EXPECT_EQ(pending().size(), 1);
    const auto errors = log.messages(Platform::LogLevel::error, "CrashReporter");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains("loopback")) << errors[0].toStdString();
    expectKeyNeverLogged();
}

TEST_F(CrashReporterTest, TheStartedClientReceivesTheProcesssErrorsAndMessages) {
    EXPECT_EQ(CrashReporter::shared(), nullptr);
    // Nothing is shared yet, so this message is dropped; only two files appear later.
    Platform::captureMessage("dropped before start");
    CrashReporter::start([&](CrashReporterOptions& started) { started = options(); });
    ASSERT_NE(CrashReporter::shared(), nullptr);
    // This second start is ignored, as the unchanged outbox path shows.
    CrashReporter::start([](CrashReporterOptions& again) { again.outboxPath = "/nowhere"; });
    EXPECT_EQ(CrashReporter::shared()->outbox().path(), outbox.path() + "/crash-reports");

    Platform::captureError({"NSCocoaErrorDomain", 513, "You don't have permission."});
    Platform::captureMessage("Launch 1.2");
    const QStringList files = pending();
    ASSERT_EQ(files.size(), 2);
    // The error was captured first, so it is the older file.
    EXPECT_EQ(firstException(eventIn(files[0])).value("type").toString(), "NSCocoaErrorDomain");
    EXPECT_EQ(eventIn(files[1]).value("message").toString(), "Launch 1.2");
}

TEST_F(CrashReporterTest, CrashFilesCutShortStillBecomeReportsAndForeignOnesAreSetAside) {
    const QString folder = outbox.path() + "/crash-reports";
    QDir().mkpath(folder);
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // A crash inside the handler's own writing leaves the file without its stack.
    write("000001700000000-4242.crash",
          "trevalk crash report\nrelease: 1.1 (40)\ndist: 40\nenvironment: Beta\ncause: SIGBUS\n"
          "signal: 7\ntime: 1700000000\n");
    // Text without the crash file's first line is foreign; it is renamed with a .damaged suffix
    // and logs one error.
    write("000001700000001-4243.crash", "something else entirely\n");

    // Construction turns readable crash files into envelopes and removes them.
    CrashReporter reporter(options());
    const QStringList reports = pending();
    ASSERT_EQ(reports.size(), 1);
    const QJsonObject event = eventIn(reports[0]);
    EXPECT_EQ(event.value("release").toString(), "1.1 (40)");  // the crashed build's, not ours
    EXPECT_EQ(event.value("timestamp").toString(), "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(firstException(event).value("type").toString(), "SIGBUS");
    // The type comes from the cause line and the value is the signal's description, even though
    // the file stops before any stack.
    EXPECT_EQ(firstException(event).value("value").toString(), "Bus error");

    EXPECT_TRUE(reporter.outbox().pendingCrashFiles().isEmpty());
    EXPECT_TRUE(QFile::exists(folder + "/000001700000001-4243.crash.damaged"));
    EXPECT_EQ(log.messages(Platform::LogLevel::error, "CrashReporter").size(), 1u);
}

// Both programs collect crash files at start: a crash file another process is turning into a
// report is left to it, so one crash makes one report.
TEST_F(CrashReporterTest, ACrashFileClaimedElsewhereIsLeftToItsClaimant) {
    const QString folder = outbox.path() + "/crash-reports";
    QDir().mkpath(folder);
    const QString crashFile = folder + "/000001700000000-4242.crash";
    QFile file(crashFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("trevalk crash report\nrelease: 1.1 (40)\ncause: SIGBUS\nsignal: 7\n");
    file.close();
    {
        // While this claim lives, a reporter leaves the crash file alone. Once the claim is
        // released at the block's end, the next reporter converts the file and deletes it.
        const auto elsewhere = Platform::ReportClaim::take(crashFile);
        ASSERT_TRUE(elsewhere.has_value());
        CrashReporter reporter(options());
        EXPECT_TRUE(pending().isEmpty());
        EXPECT_TRUE(QFile::exists(crashFile));
    }
    CrashReporter reporter(options());
    EXPECT_EQ(pending().size(), 1);
    EXPECT_FALSE(QFile::exists(crashFile));
}

// A crash file padded with stack lines to a given size: at the limit it becomes a report, one
// byte past it is set aside like any other file that is no crash file.
class CrashFileSizeTest : public CrashReporterTest, public ::testing::WithParamInterface<qint64> {};

TEST_P(CrashFileSizeTest, ACrashFileLargerThanTheLimitIsSetAside) {
    const QString folder = outbox.path() + "/crash-reports";
    QDir().mkpath(folder);
    QByteArray text = "trevalk crash report\nrelease: 1.1 (40)\ncause: SIGBUS\nsignal: 7\nstack:\n";
    // Pads with 'x' after the stack header so the file is exactly GetParam() bytes long.
    text.append(QByteArray(GetParam() - text.size(), 'x'));
    QFile file(folder + "/000001700000000-4242.crash");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    CrashReporter reporter(options());
    // The limit is inclusive: a file of exactly maxCrashFileBytes is still read.
    const bool withinLimit = GetParam() <= Platform::maxCrashFileBytes;
    EXPECT_EQ(pending().size(), withinLimit ? 1 : 0);
    EXPECT_EQ(QFile::exists(file.fileName() + ".damaged"), !withinLimit);
}

INSTANTIATE_TEST_SUITE_P(Limit, CrashFileSizeTest,
                         ::testing::Values(Platform::maxCrashFileBytes,
                                           Platform::maxCrashFileBytes + 1));

// The crash runs in a child process: the test program run again for this one test.
class CrashRecordingTest : public CrashReporterTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The folder is named after the test, and the death-test child runs SetUp again, so child
        // and parent reach the same path.
        crashOutbox = TestSupport::isolatedHome() + "/crash-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void startInChild() const {
        // The child's shared reporter writes its crash files into the per-test folder.
        CrashReporter::start([this](CrashReporterOptions& started) {
            started.outboxPath = crashOutbox;
            started.releaseName = "1.2 (45)";
            started.dist = "45";
            started.environment = "Beta";
        });
    }
    // Turns the crash file into a report, as the next start does, and returns its event.
    QJsonObject reportOfCrash() const {
        // Expects exactly one crash file, which constructing a reporter over the folder should
        // replace with one owner-only envelope. Returns that envelope's event, or an empty object
        // if none appeared.
        Platform::ReportOutbox box(crashOutbox);
        EXPECT_EQ(box.pendingCrashFiles().size(), 1);
        CrashReporterOptions next;
        next.outboxPath = crashOutbox;
        CrashReporter reporter(next);
        EXPECT_TRUE(box.pendingCrashFiles().isEmpty());
        const QStringList reports = box.pendingEnvelopes();
        EXPECT_EQ(reports.size(), 1);
        if (!reports.isEmpty()) {
            EXPECT_EQ(permissionsOf(reports[0]), ownerOnly);
        }
        return reports.isEmpty() ? QJsonObject() : eventIn(reports[0]);
    }

    QString crashOutbox;
    TestSupport::CrashChildren crashChildren;
};

TEST_F(CrashRecordingTest, AFatalSignalWritesAReportThenKillsAsBefore) {
    // The folder lives under the isolated home rather than a temporary folder, so leftovers from
    // an earlier run are removed first.
    QDir(crashOutbox).removeRecursively();
    // The child must still die by SIGSEGV once its crash file is written.
    EXPECT_EXIT(
        {
            startInChild();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");

    const QStringList crashFiles = Platform::ReportOutbox(crashOutbox).pendingCrashFiles();
    ASSERT_EQ(crashFiles.size(), 1);
    EXPECT_EQ(permissionsOf(crashFiles[0]), ownerOnly);

    const QJsonObject event = reportOfCrash();
    EXPECT_EQ(event.value("level").toString(), "fatal");
    EXPECT_EQ(event.value("release").toString(), "1.2 (45)");
    EXPECT_EQ(event.value("environment").toString(), "Beta");
    // The recorded time must lie within a minute of now.
    EXPECT_LE(std::abs(QDateTime::fromString(event.value("timestamp").toString(), Qt::ISODateWithMs)
                           .secsTo(QDateTime::currentDateTimeUtc())),
              60);
    const QJsonObject exception = firstException(event);
    EXPECT_EQ(exception.value("type").toString(), "SIGSEGV");
    EXPECT_EQ(exception.value("value").toString(), "Segmentation fault");
    // The default of true makes a missing handled flag fail the check.
    EXPECT_FALSE(exception["mechanism"]["handled"].toBool(true));
    const QJsonArray frames = exception["stacktrace"]["frames"].toArray();
    ASSERT_GT(frames.size(), 2);
    // Frames of the program carry its path and load address, which is what symbolication needs.
    const QString program = QCoreApplication::applicationFilePath();
    // Counts frames whose package ends in the test program's file name and whose image_addr is a
    // hex text.
    const auto inProgram =
        std::count_if(frames.begin(), frames.end(), [&](const QJsonValue& frame) {
            return program.endsWith(QFileInfo(frame["package"].toString()).fileName()) &&
                   frame["image_addr"].toString().startsWith("0x");
        });
    EXPECT_GT(inProgram, 2) << QJsonDocument(frames).toJson().toStdString();
}

TEST_F(CrashRecordingTest, UnderAFileSizeLimitACrashStillDiesByItsOwnSignal) {
    QDir(crashOutbox).removeRecursively();
    // A zero file-size limit makes every write fail, and exceeding it normally raises SIGXFSZ; the
    // child must still die by SIGSEGV.
    EXPECT_EXIT(
        {
            startInChild();
            rlimit noFiles{};
            ::getrlimit(RLIMIT_FSIZE, &noFiles);
            noFiles.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &noFiles);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Nothing could be written, and no empty file is left to be set aside as damaged.
    EXPECT_TRUE(QDir(crashOutbox).entryList(QDir::Files).isEmpty())
        << QDir(crashOutbox).entryList(QDir::Files).join(", ").toStdString();
}

// A full disk, played by a file-size limit in a child process.
TEST_F(CrashRecordingTest, AReportThatCannotBeWrittenLeavesNoPartialFile) {
    QDir(crashOutbox).removeRecursively();
    // Exit code 2 means prepare failed, 1 that the envelope was stored despite the limit, and 0
    // that adding it failed as wanted. SIGXFSZ is ignored so the oversized write fails instead of
    // killing the child.
    EXPECT_EXIT(
        {
            const Platform::ReportOutbox box(crashOutbox);
            if (!box.prepare()) std::_Exit(2);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &small);
            const auto stored = box.add(Envelope::forEvent(
                Platform::messageEvent("Launch 1.2", {}, QDateTime::currentDateTimeUtc()),
                QDateTime::currentDateTimeUtc()));
            std::_Exit(stored ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    // Hidden files are listed too, so a dot-named leftover would be caught.
    const QStringList left = QDir(crashOutbox).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

TEST_F(CrashRecordingTest, AnUncaughtExceptionWritesOneReportWithItsText) {
    QDir(crashOutbox).removeRecursively();
    // The child dies by SIGABRT, and its error output must contain the exception's text.
    EXPECT_EXIT(
        {
            startInChild();
            try {
                // Line breaks in the text must not break the crash file's lines.
                throw std::runtime_error("the menu\nvanished\nstack:");
            } catch (...) {
                // Calling terminate inside the catch leaves the runtime_error current, so the
                // report can name its type and text.
                std::terminate();
            }
        },
        ::testing::KilledBySignal(SIGABRT), "the menu");

    const QJsonObject exception = firstException(reportOfCrash());
    EXPECT_EQ(exception.value("type").toString(), "std::runtime_error");
    // Line breaks become spaces, so the text's own "stack:" cannot pass for the crash file's stack
    // header.
    EXPECT_EQ(exception.value("value").toString(), "the menu vanished stack:");
    EXPECT_EQ(exception["mechanism"]["type"].toString(), "terminate");
}

}  // namespace
