#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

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

// Another process holds the lock file beside the desktop; this run has been asked to stop, so
// it gives up at once where it would have to wait.
TEST_F(Desktops, RunsThatChangeTheDesktopWaitForEveryOtherHolderShowOnlyForAWriter) {
    struct Case {
        int held;
        QStringList command;
        bool proceeds;
    };
    const Case cases[] = {
        {0, {"desktop", "reset"}, true},
        {LOCK_SH, {"desktop", "show"}, true},
        {LOCK_SH, {"desktop", "reset"}, false},
        {LOCK_SH, {"run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"}, false},
        {LOCK_EX, {"desktop", "show"}, false},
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

// A reader holds the lock only while it reads: with the desktop loaded and the session still
// open, a writer (here the test, standing for a run) takes the lock at once.
TEST_F(Desktops, AReaderHoldsTheLockOnlyWhileItReads) {
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "show" : "read");
        ASSERT_EQ(run({"desktop", "reset"}).status, 0);
        Platform::Shortcuts::DesktopSession session(desktopPath());
        if (show)
            EXPECT_FALSE(session.show().isEmpty());
        else
            session.read();
        EXPECT_EQ(Platform::workspace()->frontmostApplication()->bundleIdentifier(),
                  "com.example.TextPad");
        const int writer =
            ::open(QFile::encodeName(desktopPath() + ".lock").constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
        ::close(writer);
    }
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
