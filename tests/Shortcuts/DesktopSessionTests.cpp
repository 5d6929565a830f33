#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <chrono>
#include <future>

#include "HostFixture.h"
#include "Platform/Workspace/Permissions.h"
#include "Platform/Workspace/Workspace.h"
#include "Shortcuts/DesktopSession.h"
#include "Shortcuts/FreshPermissions.h"

using HostTest::HostFixture;

namespace {
class Desktops : public HostFixture {};

ino_t inode(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_ino;
}
}  // namespace

TEST_F(Desktops, EachRunSeesWhatThePreviousOneDidAndTheFileIsWrittenBack) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.TextPad");
    auto outcome = run({"run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, "Postbox\n");
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.Postbox");
    // Activating an application that is not running changes nothing: the last run's choice holds.
    outcome = run({"run", "WexoToy_Activate", "bundleIdentifier=com.example.none"});
    EXPECT_EQ(outcome.out, "Postbox\n");

    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.TextPad");
}

TEST_F(Desktops, ShowPrintsTheDesktopFile) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    const auto outcome = run({"desktop", "show"});
    EXPECT_EQ(outcome.status, 0);
    const QJsonObject shown = QJsonDocument::fromJson(outcome.out.toUtf8()).object();
    EXPECT_EQ(shown["frontmost"].toString(), "com.example.TextPad");
    EXPECT_FALSE(shown["applications"].toArray().isEmpty());
}

TEST_F(Desktops, AnUnreadableDesktopIsAUsageErrorAndIsLeftAlone) {
    writeFile("desktop.json", "{ not json");
    const auto outcome = run({"run", "WexoToy_Activate", "bundleIdentifier=x"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.contains("desktop.json")) << outcome.err.toStdString();
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "{ not json");

    const auto missing =
        run({"--no-desktop", "--desktop", folder_.filePath("none.json"), "desktop", "show"});
    EXPECT_EQ(missing.status, 2);
}

TEST_F(Desktops, WithoutDesktopOptionTheUsersCopyIsMadeFromTheBuiltInOne) {
    const QString usersCopy = Platform::Shortcuts::DesktopSession::userDesktopPath();
    QFile::remove(usersCopy);
    EXPECT_TRUE(usersCopy.endsWith("/com.wexo.trevalk/desktop.json"));
    EXPECT_TRUE(usersCopy.startsWith(qEnvironmentVariable("XDG_STATE_HOME")));

    // Commands that need no desktop leave it alone.
    EXPECT_EQ(run({"--no-desktop", "actions"}).status, 0);
    EXPECT_FALSE(QFileInfo::exists(usersCopy));

    auto outcome =
        run({"--no-desktop", "run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(usersCopy));
    outcome = run({"--no-desktop", "run", "WexoToy_Activate", "bundleIdentifier=none"});
    EXPECT_EQ(outcome.out, "Postbox\n");
    QFile::remove(usersCopy);
}

TEST_F(Desktops, ShowReadsWithoutWritingTheFileBack) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    const ino_t before = inode(desktopPath());
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    const auto outcome = run({"desktop", "show"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out.toUtf8(), contents);
    EXPECT_EQ(inode(desktopPath()), before);  // not replaced by a saved copy
}

// Strict JSON readers refuse an escaped lone surrogate: show writes U+FFFD, as run --json does.
TEST_F(Desktops, ShowWritesALoneSurrogateAsTheReplacementCharacter) {
    writeFile("desktop.json", R"({"applications": [{"bundleIdentifier": "com.example.a",
        "running": true, "windows": [{"number": 1, "title": "a\ud800b"}]}]})");
    for (const QStringList& command :
         {QStringList{"desktop", "show"}, QStringList{"--json", "desktop", "show"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const auto outcome = run(command);
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("\"title\": \"a\uFFFDb\"")))
            << outcome.out.toStdString();
        EXPECT_FALSE(outcome.out.contains("\\ud800"));
    }
}

// Another process holds the lock file beside the desktop; this run has been asked to stop, so
// it gives up at once where it would have to wait.
TEST_F(Desktops, RunsThatChangeTheDesktopWaitForTheHolderShowNever) {
    struct Case {
        int held;
        QStringList command;
        bool proceeds;
    };
    const Case cases[] = {
        {0, {"desktop", "reset"}, true},
        {LOCK_EX, {"desktop", "show"}, true},
        {LOCK_EX, {"desktop", "reset"}, false},
        {LOCK_EX, {"run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        ASSERT_EQ(run({"desktop", "reset"}).status, 0);
        const ino_t before = inode(desktopPath());
        const int holder = ::open(QFile::encodeName(desktopPath() + ".lock").constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(holder, 0);
        if (c.held) {
            ASSERT_EQ(::flock(holder, c.held | LOCK_NB), 0);
        }
        std::stop_source stop;
        stop.request_stop();
        const auto outcome = runWith(stop.get_token(), c.command);
        ::close(holder);
        EXPECT_EQ(outcome.status == 0, c.proceeds) << outcome.err.toStdString();
        EXPECT_EQ(outcome.err, "");
        if (!c.proceeds) {
            EXPECT_EQ(outcome.out, "");
            EXPECT_EQ(inode(desktopPath()), before);  // neither replaced nor written back
        }
    }
}

// A run holds the lock beside the file itself, whichever way its path is spelled: through a
// symbolic link to the file or to its folder, the lock is the one a run on the file holds.
TEST_F(Desktops, EverySpellingOfOneFileSharesOneLock) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    ASSERT_TRUE(QFile::link(desktopPath(), folder_.filePath("link.json")));
    ASSERT_TRUE(QFile::link(folder_.path(), folder_.filePath("linked")));
    for (const QString& spelling :
         {folder_.filePath("link.json"), folder_.filePath("linked/desktop.json"),
          folder_.filePath("linked/link.json")}) {
        SCOPED_TRACE(spelling.toStdString());
        const ino_t before = inode(desktopPath());
        const int holder = ::open(QFile::encodeName(desktopPath() + ".lock").constData(),
                                  O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        std::stop_source stop;
        stop.request_stop();
        const auto waited =
            runWith(stop.get_token(), {"--no-desktop", "--desktop", spelling, "run",
                                       "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"});
        ::close(holder);
        EXPECT_NE(waited.status, 0);
        EXPECT_EQ(inode(desktopPath()), before);

        const auto outcome = run({"--no-desktop", "--desktop", spelling, "run", "WexoToy_Activate",
                                  "bundleIdentifier=com.example.Postbox"});
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.Postbox");
        ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    }
    EXPECT_TRUE(QFileInfo(folder_.filePath("link.json")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath("link.json.lock")));
}

// The lock file beside the desktop, held exclusively as a run in flight holds it.
class HeldLock {
public:
    explicit HeldLock(const QString& desktopPath)
        : fd_(::open(QFile::encodeName(desktopPath + ".lock").constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { release(); }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A reader (the application, "desktop show") reads the last saved desktop without waiting on
// a run in flight, and the automation answer of the onboarding's permission test likewise.
// The reads run on a thread of their own: should one wait for the lock, the test lets go of
// it after a while and fails.
TEST_F(Desktops, AReaderReadsTheLastSavedDesktopWhileARunHoldsTheLock) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    HeldLock run(desktopPath());
    auto reads = std::async(std::launch::async, [&] {
        Platform::Shortcuts::DesktopSession session(desktopPath());
        const QJsonObject shown = session.show();
        session.read();
        const QString frontmost =
            Platform::workspace()->frontmostApplication()->bundleIdentifier().value_or("");
        Platform::Shortcuts::FreshPermissions permissions(session,
                                                          Platform::automationPermissions());
        return QStringList{
            shown["frontmost"].toString(), frontmost,
            permissions.requestAutomation("com.apple.systemevents") ? "granted" : "denied"};
    });
    const bool waited = reads.wait_for(std::chrono::seconds(5)) == std::future_status::timeout;
    run.release();
    EXPECT_FALSE(waited);
    EXPECT_EQ(reads.get(), (QStringList{"com.example.TextPad", "com.example.TextPad", "granted"}));
}

// While the user is asked, the run holds no lock: what it did so far is saved, another run
// goes on, and the run reads the desktop afresh once answered, so that run's effect stays.
TEST_F(Desktops, AConfirmationRequestWaitsWithoutTheLock) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    const QString shortcut = writeFile("ask.json", R"({"steps": [
        {"action": "WexoToy_Activate", "parameters": {"bundleIdentifier": "com.example.Postbox"}},
        {"action": "WexoToy_PickBaskets", "parameters": {"askFirst": true,
            "baskets": [{"properties": {"label": "Mine", "isPaid": true}}]}},
        {"action": "WexoToy_Activate", "parameters": {"bundleIdentifier": "com.example.none"}}]})");
    QString savedBeforeAsking;
    bool lockWasFree = false;
    HostTest::Outcome other;
    whileAsking_ = [&] {
        savedBeforeAsking = desktopJson()["frontmost"].toString();
        const int probe =
            ::open(QFile::encodeName(desktopPath() + ".lock").constData(), O_RDWR | O_CLOEXEC);
        lockWasFree = ::flock(probe, LOCK_EX | LOCK_NB) == 0;
        ::close(probe);
        // Only then, as the other run would otherwise wait for the answer, and the test hang.
        if (lockWasFree)
            other = run({"run", "WexoToy_Activate", "bundleIdentifier=com.example.Voyager"});
    };
    const auto outcome = run({"run-shortcut", shortcut}, true);
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.askedFor, QStringList{"Pick Basket (β)"});
    EXPECT_EQ(savedBeforeAsking, "com.example.Postbox");
    EXPECT_TRUE(lockWasFree);
    EXPECT_EQ(other.status, 0) << other.err.toStdString();
    EXPECT_EQ(
        outcome.out,
        "[0] Activate (β)\nPostbox\n[1] Pick Basket (β)\n: Mine\n[2] Activate (β)\nVoyager\n");
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.Voyager");
}

// Only a command that changes the desktop makes its bundle folders; reading makes nothing.
TEST_F(Desktops, ReadingTheDesktopMakesNoFiles) {
    writeFile("desktop.json", R"({"applications": [{"bundleIdentifier": "com.example.mail",
        "bundlePath": "/Applications/Mail.app", "running": true}]})");
    const auto files = [&] {
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    const QStringList before = files();
    {
        Platform::Shortcuts::DesktopSession session(desktopPath());
        EXPECT_FALSE(session.show().isEmpty());
        session.read();
        EXPECT_TRUE(session.readAgain());
    }
    EXPECT_EQ(run({"desktop", "show"}).status, 0);
    EXPECT_EQ(files(), before);

    EXPECT_EQ(run({"run", "WexoToy_Activate", "bundleIdentifier=com.example.mail"}).status, 0);
    EXPECT_TRUE(
        QFileInfo::exists(folder_.filePath("apps/Applications/Mail.app/Contents/Info.plist")));
}

// The automation answer comes from the file as it is at each request, so a reader that stays
// open sees what a run changed since it loaded the desktop; an unreadable file leaves the answer
// of the desktop it loaded.
TEST_F(Desktops, FreshPermissionsFollowTheFile) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    Platform::Shortcuts::DesktopSession session(desktopPath());
    session.read();
    Platform::Shortcuts::FreshPermissions permissions(session, Platform::automationPermissions());
    const auto setAutomation = [&](const QString& answer) {
        QJsonObject desktop = desktopJson();
        desktop["permissions"] = QJsonObject{{"accessibility", true}, {"automation", answer}};
        writeFile("desktop.json", QJsonDocument(desktop).toJson());
    };
    EXPECT_TRUE(permissions.requestAutomation("com.apple.systemevents"));
    setAutomation("denied");
    EXPECT_FALSE(permissions.requestAutomation("com.apple.systemevents"));
    setAutomation("granted");
    EXPECT_TRUE(permissions.requestAutomation("com.apple.systemevents"));
    setAutomation("denied");
    writeFile("desktop.json", "{ not json");
    EXPECT_TRUE(permissions.requestAutomation("com.apple.systemevents"));
}

// A desktop file that is not there is refused before a lock file is made beside it; only
// "desktop reset" makes the file (and so its lock).
TEST_F(Desktops, AMissingFileIsRefusedWithoutLeavingALockFile) {
    const QString missing = folder_.filePath("nonexist.json");
    for (const QStringList& command :
         {QStringList{"desktop", "show"},
          QStringList{"run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"},
          QStringList{"summary", "WexoToy_Activate"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const auto outcome = run(QStringList{"--no-desktop", "--desktop", missing} + command);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "trevalk-shortcuts: " + missing +
                                   ": cannot be read: No such file or directory\n");
        EXPECT_FALSE(QFileInfo::exists(missing + ".lock"));
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    EXPECT_EQ(run({"--no-desktop", "--desktop", missing, "desktop", "reset"}).status, 0);
    EXPECT_TRUE(QFileInfo::exists(missing));
}
