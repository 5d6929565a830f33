/*
 * Tests that the command-line host carries a desktop file across runs: a run loads the desktop,
 * acts on it and writes the changed state back, so the next run starts from that state. Through
 * the fixture's run helper these check resetting and showing the desktop. They also check that an
 * unparseable desktop file gives status 2 and is not overwritten, and that without a desktop
 * option the user's own copy is made from the built-in desktop only when a command needs one.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include "HostFixture.h"
#include "Platform/Shortcuts/DesktopSession.h"

using HostTest::HostFixture;

namespace {
class Desktops : public HostFixture {};
}  // namespace

TEST_F(Desktops, EachRunSeesWhatThePreviousOneDidAndTheFileIsWrittenBack) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.TextPad");
    // Activating a running application by bundle identifier prints its name and makes it frontmost
    // in the saved file.
    auto outcome = run({"run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, "Postbox\n");
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.Postbox");
    // Activating an application that is not running changes nothing: the last run's choice holds.
    outcome = run({"run", "WexoToy_Activate", "bundleIdentifier=com.example.none"});
    EXPECT_EQ(outcome.out, "Postbox\n");

    // Reset restores the built-in frontmost application, undoing the earlier runs.
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    EXPECT_EQ(desktopJson()["frontmost"].toString(), "com.example.TextPad");
}

TEST_F(Desktops, ShowPrintsTheDesktopFile) {
    ASSERT_EQ(run({"desktop", "reset"}).status, 0);
    const auto outcome = run({"desktop", "show"});
    EXPECT_EQ(outcome.status, 0);
    // The printed text must itself parse as JSON holding the same frontmost value and a non-empty
    // application list.
    const QJsonObject shown = QJsonDocument::fromJson(outcome.out.toUtf8()).object();
    EXPECT_EQ(shown["frontmost"].toString(), "com.example.TextPad");
    EXPECT_FALSE(shown["applications"].toArray().isEmpty());
}

TEST_F(Desktops, AnUnreadableDesktopIsAUsageErrorAndIsLeftAlone) {
    writeFile("desktop.json", "{ not json");
    const auto outcome = run({"run", "WexoToy_Activate", "bundleIdentifier=x"});
    // Status 2 marks a usage error; the message must name desktop.json so the user can tell which
    // file to repair.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.contains("desktop.json")) << outcome.err.toStdString();
    QFile file(desktopPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The broken text must still be in place byte for byte, so a failed load must not write the
    // file back.
    EXPECT_EQ(file.readAll(), "{ not json");

    // A --desktop path to a file that does not exist also gives status 2.
    const auto missing =
        run({"--no-desktop", "--desktop", folder_.filePath("none.json"), "desktop", "show"});
    EXPECT_EQ(missing.status, 2);
}

TEST_F(Desktops, WithoutDesktopOptionTheUsersCopyIsMadeFromTheBuiltInOne) {
    const QString usersCopy = Platform::Shortcuts::DesktopSession::userDesktopPath();
    // Removing the user's copy first lets the later existence checks show which command created
    // it.
    QFile::remove(usersCopy);
    EXPECT_TRUE(usersCopy.endsWith("/com.wexo.trevalk/desktop.json"));
    EXPECT_TRUE(usersCopy.startsWith(qEnvironmentVariable("XDG_STATE_HOME")));

    // Commands that need no desktop leave it alone.
    EXPECT_EQ(run({"--no-desktop", "actions"}).status, 0);
    // A command that needs no desktop must not create the user's copy.
    EXPECT_FALSE(QFileInfo::exists(usersCopy));

    auto outcome =
        run({"--no-desktop", "run", "WexoToy_Activate", "bundleIdentifier=com.example.Postbox"});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(usersCopy));
    // An unknown identifier changes nothing, so printing Postbox shows that the first run's change
    // was saved to the user's copy and read back.
    outcome = run({"--no-desktop", "run", "WexoToy_Activate", "bundleIdentifier=none"});
    EXPECT_EQ(outcome.out, "Postbox\n");
    // Removed at the end so that later tests start without it.
    QFile::remove(usersCopy);
}
