#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <expected>
#include <thread>

#include "Platform/Defaults/Defaults.h"
#include "Platform/Log/LogCapture.h"
#include "support/FileSizeLimit.h"

namespace {

using Platform::Defaults;
using Platform::DefaultsKey;

class DefaultsTest : public ::testing::Test {
protected:
    QString path() const { return dir.path() + "/suite/defaults.json"; }
    void writeRaw(const QByteArray& bytes) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
};

const DefaultsKey<qint64> countKey{"562f48bf", 0};
const DefaultsKey<bool> flagKey{"3d44bdf0", false};
const DefaultsKey<QString> textKey{"91a11194", ""};
const DefaultsKey<double> realKey{"aa00bb11", 1.5};

TEST_F(DefaultsTest, MissingFileReadsDefaults) {
    Defaults suite(path());
    EXPECT_EQ(suite.get(countKey), 0);
    EXPECT_FALSE(suite.get(flagKey));
    EXPECT_EQ(suite.get(textKey), "");
    EXPECT_EQ(suite.get(realKey), 1.5);
}

TEST_F(DefaultsTest, ValuesRoundTripThroughTheFile) {
    {
        Defaults suite(path());
        suite.set(countKey, qint64(9'007'199'254'740'993));  // beyond a double's exact range
        suite.set(flagKey, true);
        suite.set(textKey, QString("c3ded835"));
        suite.set(realKey, 0.25);
    }
    Defaults reread(path());
    EXPECT_EQ(reread.get(countKey), 9'007'199'254'740'993);
    EXPECT_TRUE(reread.get(flagKey));
    EXPECT_EQ(reread.get(textKey), "c3ded835");
    EXPECT_EQ(reread.get(realKey), 0.25);
}

TEST_F(DefaultsTest, ValueOfTheWrongTypeReadsAsDefault) {
    QDir().mkpath(dir.path() + "/suite");
    writeRaw(R"({"562f48bf": "many", "3d44bdf0": 1, "91a11194": false, "aa00bb11": "x"})");
    Defaults suite(path());
    EXPECT_EQ(suite.get(countKey), 0);
    EXPECT_FALSE(suite.get(flagKey));
    EXPECT_EQ(suite.get(textKey), "");
    EXPECT_EQ(suite.get(realKey), 1.5);
}

TEST_F(DefaultsTest, DamagedFileIsKeptAsideAndReadsAsDefaults) {
    QDir().mkpath(dir.path() + "/suite");
    writeRaw("{ not json");
    Platform::LogCapture log;
    Defaults suite(path());
    EXPECT_EQ(suite.get(countKey), 0);
    const QStringList aside = QDir(dir.path() + "/suite").entryList({"defaults.json.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.path() + "/suite/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{ not json");
    EXPECT_EQ(log.messages(Platform::LogLevel::error).size(), 1u);

    suite.set(countKey, qint64(3));
    EXPECT_EQ(Defaults(path()).get(countKey), 3);
    EXPECT_EQ(QDir(dir.path() + "/suite").entryList({"defaults.json.damaged-*"}).size(), 1);
}

TEST_F(DefaultsTest, AFileThatCannotBeReadIsNeverReplaced) {
    QDir().mkpath(dir.path() + "/suite");
    const QByteArray original = R"({"562f48bf": 41, "3d44bdf0": true, "91a11194": "kept"})";
    writeRaw(original);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner));  // mode 200
    // What the file system answers an ordinary user; tests may run as root, who reads any file.
    const auto refused = [](const QString&) -> std::expected<QByteArray, QString> {
        return std::unexpected(QString("Permission denied"));
    };
    Platform::LogCapture log;
    Defaults suite(path(), nullptr, refused);
    EXPECT_EQ(suite.get(countKey), 0);
    QSignalSpy spy(&suite, &Defaults::valueChanged);
    suite.update<qint64>(countKey, [](qint64 count) { return count + 1; });
    suite.set(textKey, QString("replaced"));
    EXPECT_EQ(spy.count(), 0);

    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
    EXPECT_EQ(Defaults(path()).get(countKey), 41);
    const auto errors = log.messages(Platform::LogLevel::error, "Defaults");
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const QString& message) {
                                return message.startsWith("Not writing 562f48bf to " + path());
                            }),
              1)
        << errors.size();
}

// A full disk: a change that cannot be written is not stored, and the caller learns why; the
// file keeps what it held.
TEST_F(DefaultsTest, AChangeThatCannotBeWrittenSaysWhyAndKeepsTheFile) {
    Defaults suite(path());
    suite.set(countKey, qint64(41));
    QSignalSpy spy(&suite, &Defaults::valueChanged);
    {
        TestSupport::FileSizeLimit full(8);
        const auto stored = suite.update<qint64>(countKey, [](qint64 count) { return count + 1; });
        ASSERT_FALSE(stored);
        EXPECT_EQ(stored.error(), "File too large");
    }
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(Defaults(path()).get(countKey), 41);
    const auto stored = suite.update<qint64>(countKey, [](qint64 count) { return count + 1; });
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, 42);
}

// A write killed between writing its new file and putting it in place leaves the new file
// beside the suite; the next process that loads the suite removes it.
TEST_F(DefaultsTest, LoadingTheSuiteRemovesWhatAKilledWriteLeftBehind) {
    QDir().mkpath(dir.path() + "/suite");
    writeRaw(R"({"562f48bf": 41})");
    QFile left(path() + ".new-0badf00d");
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(R"({"562f48bf": 4)");
    left.close();
    Defaults suite(path());
    EXPECT_EQ(suite.get(countKey), 41);
    EXPECT_EQ(QDir(dir.path() + "/suite").entryList(QDir::Files).join(" ").toStdString(),
              "defaults.json defaults.json.lock");
}

// A suite file is padded with blanks to a given size: at the limit it is read as usual, one byte
// past it the file is left as it is and its count is not replaced.
class DefaultsSizeTest : public DefaultsTest, public ::testing::WithParamInterface<qint64> {};

TEST_P(DefaultsSizeTest, AFileLargerThanTheLimitIsNeverReplaced) {
    QDir().mkpath(dir.path() + "/suite");
    QByteArray original = R"({"562f48bf": 41})";
    original.append(QByteArray(GetParam() - original.size(), ' '));
    writeRaw(original);
    Defaults suite(path());
    const bool readable = GetParam() <= Defaults::maxFileBytes;
    EXPECT_EQ(suite.get(countKey), readable ? 41 : 0);
    suite.update<qint64>(countKey, [](qint64 count) { return count + 1; });

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (readable)
        EXPECT_EQ(Defaults(path()).get(countKey), 42);
    else
        EXPECT_EQ(file.readAll(), original);
}

INSTANTIATE_TEST_SUITE_P(Limit, DefaultsSizeTest,
                         ::testing::Values(Defaults::maxFileBytes, Defaults::maxFileBytes + 1));

TEST_F(DefaultsTest, ChangesAreAnnouncedAlsoWhenAnotherWriterMadeThem) {
    Defaults watched(path());
    QSignalSpy spy(&watched, &Defaults::valueChanged);
    watched.set(flagKey, true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toString(), "3d44bdf0");

    Defaults other(path());  // stands for another process sharing the suite
    other.set(countKey, qint64(7));
    EXPECT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), "562f48bf");
    EXPECT_EQ(watched.get(countKey), 7);
}

// The lock lies in a file that stays beside the suite; what that file holds (left there by a
// process that died, or by an older version) never keeps anyone waiting.
TEST_F(DefaultsTest, ALockFileLeftBehindDoesNotBlock) {
    QDir().mkpath(dir.path() + "/suite");
    QFile lock(path() + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("4242\ntrevalk-shortcuts\nhost\n");
    lock.close();
    Defaults suite(path());
    suite.set(countKey, qint64(5));
    EXPECT_EQ(Defaults(path()).get(countKey), 5);
}

TEST_F(DefaultsTest, StandardSuiteLivesUnderTheConfigFolder) {
    EXPECT_EQ(Defaults::standardFilePath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/com.wexo.trevalk/defaults.json");
}

}  // namespace

namespace {

TEST_F(DefaultsTest, SuiteMadeOnAWorkerThreadAnnouncesOnTheMainThread) {
    std::unique_ptr<Defaults> suite;
    std::thread([&] { suite = std::make_unique<Defaults>(path()); }).join();
    EXPECT_EQ(suite->thread(), QCoreApplication::instance()->thread());
    QSignalSpy spy(suite.get(), &Defaults::valueChanged);
    QCoreApplication::processEvents();  // lets the watcher start on the main thread
    Defaults(path()).set(countKey, qint64(4));
    EXPECT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), "562f48bf");
}

}  // namespace
